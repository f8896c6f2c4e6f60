#include "multi_panel/axis_editor.h"

#include "platform/number_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace multi_panel {

namespace {

using platform::leadingNumber;
using platform::plainText;

// One value axis: its boxes, its span, the label pattern and the unit.
struct ValueAxis {
    AxisCombo minBox, maxBox;
    double span;
    const char* pattern;
    QChar unit;
    bool current; // the current axis's differences
};

const ValueAxis kVoltage{AxisCombo::CmbVMin, AxisCombo::CmbVMax, 1.0, "0.0", u'V', false};
const ValueAxis kCurrent{AxisCombo::CmbCMin, AxisCombo::CmbCMax, 0.1, "0.00", u'A', true};
const ValueAxis kPower{AxisCombo::CmbWMin, AxisCombo::CmbWMax, 10.0, "0", u'W', false};

const ValueAxis& valueAxis(RangeAxis axis) {
    return axis == RangeAxis::Current ? kCurrent : axis == RangeAxis::Power ? kPower : kVoltage;
}

double valueOf(const QString& text) {
    return leadingNumber(text);
}

QString& box(AxisBoxes& boxes, AxisCombo combo) {
    return boxes[std::size_t(combo)];
}

QString currentText(double value) {
    return platform::formatNumber(value, QStringLiteral("0.0")) + u'A';
}

// The maximum box as its LostFocus writes it.
void leaveMaximum(const ValueAxis& a, AxisBoxes& boxes) {
    const double min = valueOf(box(boxes, a.minBox));
    const double max = valueOf(box(boxes, a.maxBox));
    if (a.current)
        box(boxes, a.maxBox) = currentText(min + a.span > max ? min + a.span : max);
    else if (min + a.span > max)
        box(boxes, a.maxBox) = plainText(min + a.span);
}

// The minimum box as its LostFocus writes it.
void leaveMinimum(const ValueAxis& a, AxisBoxes& boxes) {
    const double min = valueOf(box(boxes, a.minBox));
    const double max = valueOf(box(boxes, a.maxBox));
    if (a.current)
        box(boxes, a.minBox) = currentText(max - a.span >= min ? min : max - a.span);
    else if (max - a.span < min)
        box(boxes, a.minBox) = plainText(max - a.span);
}

// The maximum box's Click, which every handler of the axis ends in.
AxisHandling applyValueRange(RangeAxis axis, AxisHandling h) {
    const ValueAxis& a = valueAxis(axis);
    h.axis = axis;
    const double min = valueOf(box(h.boxes, a.minBox));
    if (min + a.span > valueOf(box(h.boxes, a.maxBox))) {
        const QStringList entries = axisComboEntries(a.maxBox);
        for (int i = 0; i < entries.size(); ++i) {
            if (valueOf(entries[i]) >= min + a.span) {
                h.select = std::pair(a.maxBox, i);
                return h;
            }
        }
        // No entry is wide enough: the box gets the minimum plus the span, as leaving it does.
        if (a.current)
            box(h.boxes, a.maxBox) = currentText(min + a.span);
        else
            box(h.boxes, a.maxBox) = plainText(min + a.span);
    }
    // The labels run from the minimum box's text to the maximum box's in ten steps; a range
    // beyond what can be stored is held to it first.
    QString bottom = box(h.boxes, a.minBox);
    QString top = box(h.boxes, a.maxBox);
    const auto [lo, hi] = storableRange(axis, valueOf(bottom), valueOf(top));
    if (lo != valueOf(bottom))
        bottom = plainText(lo) + a.unit;
    if (hi != valueOf(top))
        top = plainText(hi) + a.unit;
    const float step = float((valueOf(top) - valueOf(bottom)) / 10);
    const QString pattern = QString::fromLatin1(a.pattern);
    h.labels[0] = bottom;
    for (int k = 0; k <= 10; ++k) {
        // The minimum is read anew for every row: from row 1 on it is the formatted one.
        const double value = valueOf(h.labels[0]) + double(float(k) * step);
        h.labels[std::size_t(k)] = platform::formatNumber(value, pattern) + a.unit;
    }
    std::tie(h.min, h.max) = storableRange(axis, valueOf(h.labels[0]), valueOf(h.labels[10]));
    return h;
}

// The minimum box's Click.
AxisHandling chooseMinimum(RangeAxis axis, AxisHandling h) {
    const ValueAxis& a = valueAxis(axis);
    const double min = valueOf(box(h.boxes, a.minBox));
    const double max = valueOf(box(h.boxes, a.maxBox));
    if (max - a.span >= min)
        return applyValueRange(axis, std::move(h));
    const QStringList entries = axisComboEntries(a.minBox);
    for (int i = int(entries.size()) - 1; i >= 0; --i) {
        if (valueOf(entries[i]) <= max - a.span) {
            h.axis = axis;
            h.select = std::pair(a.minBox, i);
            return h;
        }
    }
    return applyValueRange(axis, std::move(h));
}

// CmbTMin_Click, which every handler of the time boxes runs.
AxisHandling applyTimeWindow(AxisHandling h) {
    h.axis = RangeAxis::Time;
    const double start = valueOf(box(h.boxes, AxisCombo::CmbTMin));
    double length = valueOf(box(h.boxes, AxisCombo::CmbTLen));
    // The window never has zero length, not even in whole seconds.
    if (length == 0 || platform::roundHalfEven(start) == platform::roundHalfEven(start + length)) {
        box(h.boxes, AxisCombo::CmbTLen) = QStringLiteral("60");
        length = 60;
    }
    double from = start, middle = start + length / 2, to = start + length;
    const auto [lo, hi] = storableRange(RangeAxis::Time, from, to);
    if (lo != from || hi != to) {
        from = lo;
        to = hi;
        middle = from + (to - from) / 2;
    }
    h.timeLabels = {plainText(from) + u'S', plainText(middle) + u'S', plainText(to) + u'S'};
    std::tie(h.min, h.max) =
        storableRange(RangeAxis::Time, platform::roundHalfEven(valueOf(h.timeLabels[0])),
                      platform::roundHalfEven(valueOf(h.timeLabels[2])));
    return h;
}

} // namespace

RangeAxis rangeAxisOf(AxisCombo box) {
    switch (box) {
    case AxisCombo::CmbVMin:
    case AxisCombo::CmbVMax:
        return RangeAxis::Voltage;
    case AxisCombo::CmbCMin:
    case AxisCombo::CmbCMax:
        return RangeAxis::Current;
    case AxisCombo::CmbWMin:
    case AxisCombo::CmbWMax:
        return RangeAxis::Power;
    default:
        return RangeAxis::Time;
    }
}

AxisHandling handleAxisBox(AxisCombo box, AxisEvent event, const AxisBoxes& boxes) {
    AxisHandling h;
    h.boxes = boxes;
    const RangeAxis axis = rangeAxisOf(box);
    if (axis == RangeAxis::Time)
        return applyTimeWindow(std::move(h));
    const ValueAxis& a = valueAxis(axis);
    const bool maximum = box == a.maxBox;
    if (event == AxisEvent::Click)
        return maximum ? applyValueRange(axis, std::move(h)) : chooseMinimum(axis, std::move(h));
    // Leaving a box, or Enter, which runs the same: rewrite it, then apply the range.
    if (maximum)
        leaveMaximum(a, h.boxes);
    else
        leaveMinimum(a, h.boxes);
    return applyValueRange(axis, std::move(h));
}

void showSlotRange(RangeAxis axis, const SupplySlot& slot, AxisBoxes& boxes) {
    using platform::shortestText;
    switch (axis) {
    case RangeAxis::Voltage:
        box(boxes, AxisCombo::CmbVMin) = shortestText(slot.AxisMinV) + u'V';
        box(boxes, AxisCombo::CmbVMax) = shortestText(slot.AxisMaxV) + u'V';
        break;
    case RangeAxis::Power:
        box(boxes, AxisCombo::CmbWMin) = shortestText(slot.AxisMinW) + u'W';
        box(boxes, AxisCombo::CmbWMax) = shortestText(slot.AxisMaxW) + u'W';
        break;
    case RangeAxis::Time:
        box(boxes, AxisCombo::CmbTMin) = QString::number(slot.AxisMinT) + u'S';
        box(boxes, AxisCombo::CmbTLen) =
            QString::number(qint64(slot.AxisMaxT) - slot.AxisMinT) + u'S';
        break;
    case RangeAxis::Current:
        break;
    }
}

std::pair<double, double> storableRange(RangeAxis axis, double min, double max) {
    double lo = -std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::max();
    double span = valueAxis(axis).span;
    if (axis == RangeAxis::Power) {
        lo = std::numeric_limits<qint16>::min();
        hi = std::numeric_limits<qint16>::max();
    } else if (axis == RangeAxis::Time) {
        lo = std::numeric_limits<qint32>::min();
        hi = std::numeric_limits<qint32>::max();
        span = 1;
    }
    const auto fits = [&](double v) { return v >= lo && v <= hi; };
    if (fits(min) && fits(max))
        return {min, max};
    if (std::isnan(max))
        max = 0;
    if (std::isnan(min))
        min = 0;
    max = std::clamp(max, lo + span, hi);
    min = std::clamp(min, lo, max - span);
    return {min, max};
}

} // namespace multi_panel
