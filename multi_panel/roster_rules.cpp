/*
 * Carries roster data in two steps: readRosterRow turns database values into optionals, and the
 * apply functions copy only those that hold a value. The slot is filled from the row and from the
 * supply's replies, while axisLabels works from the row alone, so a missing field leaves its label
 * unset whatever the slot holds.
 */
#include "multi_panel/roster_rules.h"

#include "platform/database.h"
#include "platform/number_text.h"
#include "protocol/call_sites.h"
#include "protocol/replies.h"

#include <limits>

namespace multi_panel {

namespace {

// The Null test comes first because a Null of a numeric type would convert to 0 and pass as a real
// value.
std::optional<double> number(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    bool ok = false;
    const double result = value.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return result;
}

std::optional<float> single(const QVariant& value) {
    const auto n = number(value);
    if (!n)
        return std::nullopt;
    return float(*n);
}

// The range is tested before rounding, as converting a double outside the range of Int is
// undefined. For qint16, 32767.4 is therefore refused although it would round to 32767.
template <typename Int> std::optional<Int> whole(const QVariant& value) {
    const auto n = number(value);
    if (!n || *n < double(std::numeric_limits<Int>::min()) ||
        *n > double(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return Int(platform::roundHalfEven(*n));
}

// Keeps Null apart from false, so that assign can leave a mark as it was.
std::optional<bool> flag(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    return value.toBool();
}

// Gives the two-digit form that pollPass builds with "%02d", so the roster load and the polling
// address a supply alike.
QString addressText(const QVariant& value) {
    const QString raw = platform::db::textOf(value);
    double address = 0;
    if (platform::parseNumber(raw, &address))
        return platform::formatNumber(address, QStringLiteral("00"));
    return raw;
}

template <typename T> void assign(T& field, const std::optional<T>& value) {
    if (value)
        field = *value;
}

// Minimum, middle and maximum of a range, each formatted and followed by its unit.
template <typename T, typename Mid, typename Format>
AxisLabels::Texts rangeTexts(const std::optional<T>& min, const std::optional<T>& max, Mid middle,
                             Format format, const QString& unit) {
    // All three texts start as nullopt. The middle needs both ends: a row with only a minimum
    // fills element 0 and nothing else.
    AxisLabels::Texts texts;
    if (min)
        texts[0] = format(*min) + unit;
    if (min && max)
        texts[1] = format(middle(*min, *max)) + unit;
    if (max)
        texts[2] = format(*max) + unit;
    return texts;
}

} // namespace

RosterRow readRosterRow(const platform::db::Recordset& roster) {
    RosterRow row;
    row.AddressID = addressText(roster.value(QStringLiteral("AddressID")));
    row.Location = platform::db::textOf(roster.value(QStringLiteral("Location")));
    row.Description = platform::db::textOf(roster.value(QStringLiteral("Description")));
    row.Connect = flag(roster.value(QStringLiteral("Connect")));
    row.Visible = flag(roster.value(QStringLiteral("Visible")));
    row.MaxV = single(roster.value(QStringLiteral("MaxV")));
    row.MinV = single(roster.value(QStringLiteral("MinV")));
    row.MaxC = single(roster.value(QStringLiteral("MaxC")));
    row.MinC = single(roster.value(QStringLiteral("MinC")));
    row.MaxW = whole<qint16>(roster.value(QStringLiteral("MaxW")));
    row.MinW = whole<qint16>(roster.value(QStringLiteral("MinW")));
    row.MaxT = whole<qint32>(roster.value(QStringLiteral("MaxT")));
    row.MinT = whole<qint32>(roster.value(QStringLiteral("MinT")));
    return row;
}

void applyRosterIdentity(const RosterRow& row, SupplySlot& slot) {
    slot.AddressID = row.AddressID;
    slot.Location = row.Location;
    slot.Description = row.Description;
    assign(slot.Connect, row.Connect);
    assign(slot.Visible, row.Visible);
}

void applyRosterAxes(const RosterRow& row, SupplySlot& slot) {
    assign(slot.AxisMaxV, row.MaxV);
    assign(slot.AxisMinV, row.MinV);
    assign(slot.AxisMaxC, row.MaxC);
    assign(slot.AxisMinC, row.MinC);
    // The watt limits are qint16 in the row and float in the slot; assign takes a single type for
    // both, so these two are converted by hand.
    if (row.MaxW)
        slot.AxisMaxW = float(*row.MaxW);
    if (row.MinW)
        slot.AxisMinW = float(*row.MinW);
    assign(slot.AxisMaxT, row.MaxT);
    assign(slot.AxisMinT, row.MinT);
}

bool applyRosterGmax(const QString& reply, SupplySlot& slot) {
    const protocol::CallSiteInfo& site = protocol::callSite(protocol::CallSite::RosterGmax);
    const auto ratings = protocol::parseGmax(reply.toStdString(), *site.acceptance);
    if (!ratings) {
        // All three values are cleared together, so nothing from a supply that answered earlier
        // stays in the slot.
        slot.RatedV = slot.RatedC = 0;
        slot.UVL = 0;
        return false;
    }
    // The reply carries scaled numbers: 600 gives 60 V here, and 125 gives 1.25 A below.
    if (ratings->ratedVoltsTimes10)
        slot.RatedV = float(*ratings->ratedVoltsTimes10 / 10.0);
    if (ratings->ratedAmpsTimes100)
        slot.RatedC = float(*ratings->ratedAmpsTimes100 / 100.0);
    return true;
}

// A result of 0 makes the set-point boxes refuse every voltage, since they accept only values from
// 1 to UVL.
qint16 uvlFromGovp(const QString& reply) {
    const auto limit = protocol::parseGovp(reply.toStdString());
    if (!limit)
        return 0;
    return platform::roundToInt16(limit->limitVoltsTimes10 / 10.0);
}

AxisLabels axisLabels(const RosterRow& row) {
    const auto singleMiddle = [](float min, float max) { return (max - min) / 2 + min; };
    // The qint16 operands are promoted to int, so even -32768 to 32767 subtracts without overflow.
    const auto wattMiddle = [](qint16 min, qint16 max) { return float(max - min) / 2 + min; };
    // One operand becomes double before the subtraction, because the difference of two qint32
    // values can exceed their type.
    const auto timeMiddle = [](qint32 min, qint32 max) { return (double(max) - min) / 2 + min; };
    const auto format = [](const char* pattern) {
        return [pattern](double value) {
            return platform::formatSingle(float(value), QString::fromLatin1(pattern));
        };
    };
    // Times stay in double: a float cannot hold every whole number above 16777216, so a long time
    // could show a different last digit.
    const auto formatTime = [](double value) {
        return platform::formatNumber(value, QStringLiteral("0"));
    };
    AxisLabels labels;
    // A range of 0 to 15 gives "0.0V", "7.5V" and "15.0V".
    labels.LabV = rangeTexts(row.MinV, row.MaxV, singleMiddle, format("0.0"), QStringLiteral("V"));
    labels.LabC = rangeTexts(row.MinC, row.MaxC, singleMiddle, format("0.00"), QStringLiteral("A"));
    labels.LabW = rangeTexts(row.MinW, row.MaxW, wattMiddle, format("0"), QStringLiteral("W"));
    labels.LabT = rangeTexts(row.MinT, row.MaxT, timeMiddle, formatTime, QStringLiteral("S"));
    return labels;
}

} // namespace multi_panel
