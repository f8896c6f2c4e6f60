#include "multi_panel/set_point_entry.h"

#include "platform/number_text.h"
#include "shell/def_module_conversions.h"
#include "shell/set_point_messages.h"

#include <cmath>
#include <limits>

namespace multi_panel {

namespace {

// In single precision as the rating is held; beyond the float range +-infinity, so a huge
// typed number fails every test against a finite limit.
float single(double value) {
    if (std::abs(value) > double(std::numeric_limits<float>::max()))
        return value < 0 ? -std::numeric_limits<float>::infinity()
                         : std::numeric_limits<float>::infinity();
    return float(value);
}

// The value is checked as typed, before the display format rounds it.
bool voltageAccepted(double v, const SetPointLimits& limits) {
    return v >= 1 && v <= limits.UVL;
}

bool currentAccepted(double a, const SetPointLimits& limits) {
    return a > 0 && single(a) <= limits.RatedC;
}

// The parameter of the value as the box now shows it, in hundredths or tenths.
int unitsOfShown(const QString& shown, double scale) {
    return platform::roundToInt32(platform::leadingNumber(shown) * scale);
}

} // namespace

double setPointValue(const QString& text) {
    return platform::leadingNumber(DefModule::FixDecimal(text));
}

SetPointEnter voltageEnter(const QString& voltText, const SetPointLimits& limits,
                           const MStrRecord& t) {
    const SetPointEnter refused{shell::voltageRangeMessage(limits.UVL, t), QStringLiteral("00.0V"),
                                std::nullopt};
    const double v = setPointValue(voltText);
    if (!voltageAccepted(v, limits))
        return refused;
    const QString shown = platform::formatNumber(v, QStringLiteral("0.0V"));
    // VOLT takes three digits: a value shown as 100.0 V or more cannot be sent.
    auto request = protocol::Request::volt(unitsOfShown(shown, 10));
    if (!request)
        return refused;
    return {QString(), shown, *request};
}

SetPointEnter currentEnter(const QString& currText, const SetPointLimits& limits,
                           const MStrRecord& t) {
    const SetPointEnter refused{shell::currentRangeMessageOnEnter(limits.RatedC, t),
                                QStringLiteral("0.00A"), std::nullopt};
    const double a = setPointValue(currText);
    if (!currentAccepted(a, limits))
        return refused;
    const QString shown = platform::formatNumber(a, QStringLiteral("0.00A"));
    // CURR takes three digits: a value shown as 10.00 A or more cannot be sent.
    auto request = protocol::Request::curr(unitsOfShown(shown, 100));
    if (!request)
        return refused;
    return {QString(), shown, *request};
}

SetPointLeave voltageLeave(const QString& voltText, const SetPointLimits& limits,
                           const MStrRecord& t) {
    const double v = setPointValue(voltText);
    if (!voltageAccepted(v, limits))
        return {shell::voltageRangeMessage(limits.UVL, t), QStringLiteral("0.00V"),
                kSetPointRefused};
    return {QString(), platform::formatNumber(v, QStringLiteral("00.0V")), kSetPointInRange};
}

SetPointLeave currentLeave(const QString& currText, const SetPointLimits& limits,
                           const MStrRecord& t) {
    const double a = setPointValue(currText);
    if (!currentAccepted(a, limits))
        return {shell::currentRangeMessageOnLeave(limits.RatedC, t), QStringLiteral("0.00A"),
                kSetPointRefused};
    return {QString(), platform::formatNumber(a, QStringLiteral("0.00A")), kSetPointInRange};
}

std::uint32_t liveSetPointColour(const QString& voltText, const QString& currText,
                                 const SetPointLimits& limits) {
    const double v = setPointValue(voltText);
    const double a = setPointValue(currText);
    const bool inRange = v > 0 && v <= limits.UVL && currentAccepted(a, limits);
    return inRange ? kSetPointInRange : kSetPointOutOfRange;
}

QString setPointTip(int index, int selectedChannel) {
    return QStringLiteral("Set Address ") +
           platform::formatNumber(selectedChannel, QStringLiteral("00")) +
           (index == 0 ? QStringLiteral(" PS Voltage") : QStringLiteral(" PS Current"));
}

} // namespace multi_panel
