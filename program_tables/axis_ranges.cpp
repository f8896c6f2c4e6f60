/*
 * Turns the text of a chart's axis boxes into the numeric ranges and the three labels of each
 * axis. Voltage, current and power share one set of functions driven by a table row per axis,
 * while start and window length of the time axis have their own pair. A box is first rewritten
 * into its standard form unless its entry was picked from the list, then applied: its value is
 * read back from the text, corrected if needed, stored in the ranges and shown in the labels. The
 * box texts are the working state, so the rewriting has to come before the applying.
 */
#include "program_tables/axis_ranges.h"

#include "platform/number_text.h"
#include "shell/def_module_conversions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace program_tables {

namespace {

// One level axis: its boxes, how its texts read and are written, and where it is stored.
struct LevelAxis {
    AxisBox minBox, maxBox;
    bool fixDecimal;        // "," reads as the decimal separator (current boxes)
    double span;            // the gap an order correction leaves between minimum and maximum
    const char* boxPattern; // a box text written by the rules
    bool normalises;        // Enter and leaving rewrite the text in boxPattern first
    bool rewriteApplied;    // an applied box shows its own value in boxPattern
    const char* labelPattern;
    const char* unit;
    // Pointers to members let one applyLevel serve all three axes; the labels array holds minimum,
    // middle and maximum in that order.
    float ChartRanges::*min;
    float ChartRanges::*max;
    std::array<QString, 3> AxisStrip::*labels;
};

// clang-format off
const LevelAxis kVolt{AxisBox::CmbVMin, AxisBox::CmbVMax, false, 1, "0", true, false, "0.0", "V",
                      &ChartRanges::ChartVMin, &ChartRanges::ChartVMax, &AxisStrip::PLabV};
// The current row differs from the others: a typed text is left alone before applying, and
// applying then writes it with one decimal and the unit, so 2 becomes 2.0A.
const LevelAxis kAmp{AxisBox::CmbCMin, AxisBox::CmbCMax, true, 0.1, "0.0", false, true, "0.00", "A",
                     &ChartRanges::ChartCMin, &ChartRanges::ChartCMax, &AxisStrip::PLabC};
const LevelAxis kWatt{AxisBox::CmbWMin, AxisBox::CmbWMax, false, 1, "0", true, false, "0.0", "W",
                      &ChartRanges::ChartWMin, &ChartRanges::ChartWMax, &AxisStrip::PLabW};
// clang-format on

const LevelAxis& levelAxisOf(AxisBox box) {
    switch (box) {
    case AxisBox::CmbVMin:
    case AxisBox::CmbVMax:
        return kVolt;
    case AxisBox::CmbCMin:
    case AxisBox::CmbCMax:
        return kAmp;
    // Time boxes would land here too, so callers must sort them out with isTimeBox first.
    default:
        return kWatt;
    }
}

// A level value held to what single precision can store.
double toSingleRange(double value) {
    constexpr double kMax = std::numeric_limits<float>::max();
    // NaN passes through std::clamp unchanged, so it is caught first; infinities end at the
    // largest float, which keeps the later casts to float defined.
    if (std::isnan(value))
        return 0;
    return std::clamp(value, -kMax, kMax);
}

// A time value held to 32-bit whole seconds.
double toSecondsRange(double value) {
    return double(platform::clampToInt<std::int32_t>(value));
}

QString withUnit(const QString& number, const char* unit) {
    return number + QLatin1String(unit);
}

QString formatted(double value, const char* pattern, const char* unit) {
    return withUnit(platform::formatNumber(value, QString::fromLatin1(pattern)), unit);
}

QString labelText(float value, const LevelAxis& axis) {
    return withUnit(platform::formatSingle(value, QString::fromLatin1(axis.labelPattern)),
                    axis.unit);
}

QString secondsText(double value) {
    return formatted(value, "0", "S");
}

double levelValue(const QString& text, const LevelAxis& axis) {
    return toSingleRange(
        platform::leadingNumber(axis.fixDecimal ? DefModule::FixDecimal(text) : text));
}

double timeValue(const QString& text) {
    return platform::leadingNumber(text);
}

// Voltage and power boxes show whole numbers with their unit; current boxes keep what was typed.
void normaliseLevel(QString& text, const LevelAxis& axis) {
    if (axis.normalises)
        text = formatted(levelValue(text, axis), axis.boxPattern, axis.unit);
}

void applyLevel(AxisBox box, AxisStrip& strip, ChartRanges& ranges) {
    const LevelAxis& axis = levelAxisOf(box);
    const bool maxSide = box == axis.maxBox;
    // A reference into the strip: assigning to it changes the box itself, and the value stored
    // below is read from that changed text.
    QString& applied = strip.box(box);
    const double max = levelValue(strip.box(axis.maxBox), axis);
    const double min = levelValue(strip.box(axis.minBox), axis);
    // Equal limits count as out of order too, and only the box being applied gives way. With a
    // voltage minimum of 30, a maximum of 20 becomes 31V; with a maximum of 20, a minimum of 30
    // becomes 19V.
    if (max <= min) {
        const double corrected = maxSide ? min + axis.span : max - axis.span;
        applied = formatted(toSingleRange(corrected), axis.boxPattern, axis.unit);
    } else if (axis.rewriteApplied) {
        applied = formatted(maxSide ? max : min, axis.boxPattern, axis.unit);
    }
    // Read back from the text, so the range holds what the box shows: 1.26 in a current box is
    // written as 1.3A and stored as 1.3.
    const auto stored = float(levelValue(applied, axis));
    (maxSide ? ranges.*axis.max : ranges.*axis.min) = stored;
    auto& labels = strip.*axis.labels;
    labels[maxSide ? 2 : 0] = labelText(stored, axis);
    // The other limit comes from the stored ranges, not from its box. Adding in double keeps two
    // very large floats from overflowing; 5 and 60 give 32.5.
    const auto middle =
        float(toSingleRange((double(ranges.*axis.min) + double(ranges.*axis.max)) / 2));
    labels[1] = labelText(middle, axis);
}

// The unit-suffix rule (with the zero rule first for the window length): hours and minutes are
// turned into seconds, the fraction dropped before multiplying.
void normaliseTime(QString& text, bool windowLength) {
    if (windowLength && timeValue(text) == 0)
        text = QStringLiteral("1");
    const QChar unit = text.isEmpty() ? QChar() : text.back().toUpper();
    // Since the fraction goes first, 1.5H gives 3600S, not 5400S, and 0.5H gives 0S, which
    // applyTime turns into 1S for a window length. Any last character other than H or M leaves the
    // number as seconds.
    double seconds = std::floor(timeValue(text));
    if (unit == u'H')
        seconds *= 3600;
    else if (unit == u'M')
        seconds *= 60;
    text = secondsText(toSecondsRange(seconds));
}

void applyTime(AxisBox box, AxisStrip& strip, ChartRanges& ranges) {
    QString& length = strip.box(AxisBox::CmbTLen);
    const QString& start = strip.box(AxisBox::CmbTMin);
    if (box == AxisBox::CmbTLen) {
        // These checks run for picked entries as well, so the window always has a positive length:
        // -30S becomes 30S.
        if (timeValue(length) < 0)
            length = secondsText(toSecondsRange(std::abs(timeValue(length))));
        if (timeValue(length) == 0)
            length = QStringLiteral("1S");
    } else {
        ranges.ChartTStart = platform::roundToInt32(timeValue(start));
        strip.PLabT[0] = secondsText(ranges.ChartTStart);
    }
    // Recomputed for either box, so a new start moves the window and keeps its length: start 60S
    // and length 120S end at 180S, with 120S in the middle.
    ranges.ChartTEnd = platform::roundToInt32(timeValue(length) + timeValue(start));
    strip.PLabT[2] = secondsText(ranges.ChartTEnd);
    strip.PLabT[1] = secondsText((double(ranges.ChartTEnd) + double(ranges.ChartTStart)) / 2);
}

bool isTimeBox(AxisBox box) {
    return box == AxisBox::CmbTMin || box == AxisBox::CmbTLen;
}

QStringList steps(int first, int last, int step, const char* pattern, const char* unit) {
    QStringList entries;
    for (int v = first; v <= last; v += step)
        entries << formatted(v, pattern, unit);
    return entries;
}

} // namespace

void applyAxisBox(AxisBox box, AxisEvent event, AxisStrip& strip, ChartRanges& ranges) {
    // The listed level entries are already whole numbers and the time entries already in seconds,
    // so a pick needs no rewriting.
    const bool normalise = event != AxisEvent::Pick;
    if (isTimeBox(box)) {
        if (normalise)
            normaliseTime(strip.box(box), box == AxisBox::CmbTLen);
        applyTime(box, strip, ranges);
    } else {
        if (normalise)
            normaliseLevel(strip.box(box), levelAxisOf(box));
        applyLevel(box, strip, ranges);
    }
}

QStringList axisBoxEntries(AxisBox box) {
    switch (box) {
    case AxisBox::CmbVMin:
        return steps(0, 55, 5, "0", "V");
    case AxisBox::CmbVMax:
        return steps(5, 60, 5, "0", "V");
    case AxisBox::CmbCMin:
        // Current entries carry no unit; applyLevel adds it once one is applied.
        return steps(0, 7, 1, "0.0", "");
    case AxisBox::CmbCMax:
        return steps(1, 8, 1, "0.0", "");
    case AxisBox::CmbWMin:
        return QStringList{QStringLiteral("0W")} + steps(50, 350, 50, "0", "W");
    case AxisBox::CmbWMax:
        return steps(50, 400, 50, "0", "W");
    case AxisBox::CmbTMin:
        return {"0S", "10S", "30S", "60S", "600S", "3600S", "36000S", "360000S"};
    case AxisBox::CmbTLen:
        return {"10S", "30S", "60S", "120S", "720S", "3600S", "36000S", "108000S"};
    }
    return {};
}

} // namespace program_tables
