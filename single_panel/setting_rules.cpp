/*
 * Converts between the Setting page's texts and the numbers they stand for. uvlUnits checks a
 * limit only against the command field, so the text must go through uvlBoxText first for the rated
 * voltage to count.
 */
#include "single_panel/setting_rules.h"

#include "platform/number_text.h"
#include "protocol/number_fields.h"
#include "single_panel/panel_numbers.h"

namespace single_panel {

QString uvlBoxText(const QString& text, float maxV) {
    const double v = normalisedNumber(text);
    if (toSingle(v) > maxV)
        return platform::shortestText(maxV) + QLatin1Char('V');
    if (v < 1)
        return QStringLiteral("1V");
    return platform::plainText(v) + QLatin1Char('V');
}

std::optional<int> uvlUnits(const QString& text) {
    const auto units = protocol::toUnits(protocol::NumberField::SetVolts, normalisedNumber(text));
    if (!units)
        return std::nullopt;
    return *units;
}

int samplingSecondsOf(const QString& entry) {
    return platform::roundToInt32(platform::leadingNumber(entry));
}

// Compares seconds rather than text, so an entry's wording after its number does not matter; of
// two entries with equal seconds the first wins.
int samplingEntryIndex(const QStringList& entries, int seconds) {
    for (int i = 0; i < entries.size(); ++i) {
        if (samplingSecondsOf(entries[i]) == seconds)
            return i;
    }
    return -1;
}

QString samplingChangeQuestion() {
    return QStringLiteral("To change sampling time NOW\nWill erase existing sampled data !\n\n"
                          "Are you sure you want to do it ?");
}

} // namespace single_panel
