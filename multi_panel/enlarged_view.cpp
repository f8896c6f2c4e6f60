/*
 * Builds the texts of the enlarged view as plain values, without touching a control. The roster
 * row supplies the box texts and the size of the label steps, while the slot supplies the minimum
 * each label column starts from and the time window of the plot. A missing row or field travels
 * through as nullopt, so it ends as an untouched box or a step of 0.
 */
#include "multi_panel/enlarged_view.h"

#include "platform/number_text.h"

#include <QStringList>

namespace multi_panel {

namespace {

QString withUnit(const QString& number, char unit) {
    return number + QLatin1Char(unit);
}

// A tenth of the range, because eleven labels enclose ten steps: a maximum of 60 and a minimum of
// 0 give 6.
template <typename T>
std::optional<float> stepOf(const std::optional<T>& max, const std::optional<T>& min) {
    if (!max || !min)
        return std::nullopt;
    return float(float(*max) - float(*min)) / 10;
}

} // namespace

QString axisComboCaption(AxisCombo combo) {
    static const char* const captions[] = {
        "V.Min:", "V.Max:", "C.Min:", "C.Max:", "W.Min:", "W.Max:", "T.Min:", "T.Len:"};
    // The enum value is the index, so the captions must stay in the order of AxisCombo.
    return QString::fromLatin1(captions[int(combo)]);
}

QStringList axisComboEntries(AxisCombo combo) {
    QStringList entries;
    // The last value is included: 0 to 55 by 5 gives twelve entries, "0V" to "55V".
    const auto steps = [&](int first, int last, int step, const char* pattern) {
        for (int value = first; value <= last; value += step)
            entries << QString::asprintf(pattern, value);
    };
    switch (combo) {
    case AxisCombo::CmbVMin:
        steps(0, 55, 5, "%dV");
        break;
    case AxisCombo::CmbVMax:
        steps(5, 60, 5, "%dV");
        break;
    case AxisCombo::CmbCMin:
        steps(0, 7, 1, "%d.0A");
        break;
    case AxisCombo::CmbCMax:
        steps(1, 8, 1, "%d.0A");
        break;
    case AxisCombo::CmbWMin:
        steps(0, 350, 50, "%dW");
        break;
    case AxisCombo::CmbWMax:
        steps(50, 400, 50, "%dW");
        break;
    case AxisCombo::CmbTMin:
        entries = {"0S", "10S", "30S", "60S", "600S", "3600S", "36000S", "360000S"};
        break;
    case AxisCombo::CmbTLen:
        entries = {"10S", "30S", "60S", "120S", "720S", "3600S", "36000S", "108000S"};
        break;
    }
    return entries;
}

EnlargedTexts enlargedTexts(const SupplySlot& slot, const std::optional<RosterRow>& row) {
    using platform::formatNumber;
    using platform::formatSingle;
    EnlargedTexts t;
    std::optional<float> stepV, stepC, stepW;
    if (row) {
        const auto put = [&](AxisCombo combo, std::optional<QString> text) {
            t.combos[std::size_t(combo)] = std::move(text);
        };
        const auto single = [](const std::optional<float>& v, const char* pattern, char unit) {
            return v ? std::optional(withUnit(formatSingle(*v, QString::fromLatin1(pattern)), unit))
                     : std::nullopt;
        };
        // The cast to qint64 drops any fraction instead of rounding it.
        const auto whole = [](const auto& v, char unit) {
            return v ? std::optional(withUnit(QString::number(qint64(*v)), unit)) : std::nullopt;
        };
        put(AxisCombo::CmbVMax, single(row->MaxV, "0", 'V'));
        put(AxisCombo::CmbVMin, single(row->MinV, "0", 'V'));
        put(AxisCombo::CmbCMax, single(row->MaxC, "0.0", 'A'));
        put(AxisCombo::CmbCMin, single(row->MinC, "0.0", 'A'));
        put(AxisCombo::CmbWMax, whole(row->MaxW, 'W'));
        put(AxisCombo::CmbWMin, whole(row->MinW, 'W'));
        put(AxisCombo::CmbTMin, whole(row->MinT, 'S'));
        // Widened before the subtraction so that the difference cannot overflow 32 bits. A window
        // from 60 to 180 gives "120S".
        if (row->MaxT && row->MinT)
            put(AxisCombo::CmbTLen, whole(std::optional(qint64(*row->MaxT) - *row->MinT), 'S'));
        stepV = stepOf(row->MaxV, row->MinV);
        stepC = stepOf(row->MaxC, row->MinC);
        stepW = stepOf(row->MaxW, row->MinW);
    }
    for (int k = 0; k <= 10; ++k) {
        // With a slot minimum of 10 and a row range of 10 to 30, the step is 2 and label 3 reads
        // "16.0V".
        const auto at = [k](float min, const std::optional<float>& step) {
            return min + float(k) * step.value_or(0);
        };
        const auto i = std::size_t(k);
        t.LabSV[i] = withUnit(formatSingle(at(slot.AxisMinV, stepV), "0.0"), 'V');
        t.LabSC[i] = withUnit(formatSingle(at(slot.AxisMinC, stepC), "0.00"), 'A');
        t.LabSW[i] = withUnit(formatSingle(at(slot.AxisMinW, stepW), "0"), 'W');
    }
    if (slot.AxisMaxT != slot.AxisMinT)
        t.plotScale = program_tables::UserScale{double(slot.AxisMaxT), 1, double(slot.AxisMinT), 0};
    return t;
}

} // namespace multi_panel
