/*
 * Turns the replies of the connect sequence into plain values, and the window state into the texts
 * shown on axes, boxes and status bar. Reply fields arrive as whole tenths of a volt or hundredths
 * of an ampere and are scaled to volts and amperes here. A reply that cannot be parsed yields an
 * empty or zero result instead of an error, so the caller needs no error path. setAxisRanges has
 * to run before axisTextsOf, which formats whatever ranges the state holds.
 */
#include "single_panel/connect_rules.h"

#include "platform/number_text.h"
#include "protocol/call_sites.h"
#include "protocol/eeprom.h"
#include "protocol/number_fields.h"
#include "protocol/replies.h"
#include "shell/panel_recaption.h"
#include "single_panel/panel_numbers.h"
#include "supply_session/supply_session.h"

namespace single_panel {

namespace {

constexpr float kDefaultVMax = 40;  // V
constexpr float kDefaultCMax = 5;   // A
constexpr float kDefaultWMax = 200; // W
constexpr int kTimeWindow = 120;    // s

QString formatted(double value, const char* pattern, const char* unit) {
    return platform::formatNumber(value, QString::fromLatin1(pattern)) + QLatin1String(unit);
}

// Minimum, middle and maximum of an axis, in the label order 0, 1, 2.
std::array<QString, 3> levelLabels(double min, double max, const char* pattern, const char* unit) {
    // The middle is the mean of the ends: 0 to 40 with "0.0" and "V" gives "0.0V", "20.0V",
    // "40.0V".
    return {formatted(min, pattern, unit), formatted((max + min) / 2, pattern, unit),
            formatted(max, pattern, unit)};
}

} // namespace

std::optional<Ratings> ratingsOf(const QString& gmaxReply) {
    const auto reply = protocol::parseGmax(supply_session::replyBytes(gmaxReply));
    // Both ratings are needed: one readable field alone still counts as no supply, because
    // ConnectSupply takes Connected from whether a value is returned.
    if (!reply || !reply->ratedVoltsTimes10 || !reply->ratedAmpsTimes100)
        return std::nullopt;
    // The divisors are floating point to keep the fraction: 365 tenths become 36.5 V, where a
    // whole-number division would give 36.
    return Ratings{
        static_cast<float>(*reply->ratedVoltsTimes10 / 10.0),
        static_cast<float>(*reply->ratedAmpsTimes100 / 100.0),
    };
}

float uvlOf(const QString& govpReply) {
    const auto reply = protocol::parseGovp(supply_session::replyBytes(govpReply));
    // A limit of 0 also keeps setValueBoxesInRange false, since no voltage is both above 0 and at
    // most 0.
    return reply ? static_cast<float>(reply->limitVoltsTimes10 / 10.0) : 0.0f;
}

PowerOnOutput powerOnOutputOf(const QString& geepReply) {
    PowerOnOutput result;
    // Taken before the reply is checked, so the caller has the characters even when the state
    // stays unknown; mid() on a short reply gives fewer characters or none.
    result.field = geepReply.mid(4, 2);
    // A call site without an acceptance rule takes the reply as it is; the test order also keeps
    // the empty rule from being dereferenced.
    const auto& acceptance = protocol::callSite(protocol::CallSite::ConnectGeepPowerOn).acceptance;
    if (!acceptance || protocol::parseGeep(supply_session::replyBytes(geepReply), *acceptance))
        result.on = platform::leadingNumber(result.field) == 1;
    return result;
}

SetValues setValuesOf(const QString& getsReply) {
    const auto reply = protocol::parseGets(supply_session::replyBytes(getsReply));
    if (!reply || !reply->setVoltsTimes10 || !reply->setAmpsTimes100)
        return {QStringLiteral("0.0"), QStringLiteral("0.00")};
    return {platform::formatNumber(*reply->setVoltsTimes10 / 10.0, QStringLiteral("0.0")),
            platform::formatNumber(*reply->setAmpsTimes100 / 100.0, QStringLiteral("0.00"))};
}

SetValueBoxes setValueBoxesOf(const SetValues& values) {
    const double volt = platform::leadingNumber(values.SetVText);
    const double curr = platform::leadingNumber(values.SetCText);
    // One value at 0 clears both boxes: 12.0 V with 0.00 A shows "0.0V" and "0.00A".
    if (volt > 0 && curr > 0)
        return {formatted(volt, "0.0", "V"), formatted(curr, "0.00", "A")};
    return {QStringLiteral("0.0V"), QStringLiteral("0.00A")};
}

bool setValueBoxesInRange(const QString& voltBox, const QString& currBox, float uvl, float maxC) {
    const double volt = normalisedNumber(voltBox);
    const double curr = normalisedNumber(currBox);
    // The limits are floats, so the values are compared in single precision too. As a double, 36.1
    // is slightly above the float 36.1, and a voltage exactly at the limit would fall out of
    // range.
    return volt > 0 && toSingle(volt) <= uvl && curr > 0 && toSingle(curr) <= maxC;
}

void setAxisRanges(MainFrmState& state, bool connected) {
    state.ChartVMax = connected ? state.MaxV : kDefaultVMax;
    state.ChartCMax = connected ? state.MaxC : kDefaultCMax;
    // Needs MaxV and MaxC set beforehand: 36 V and 5 A give a power axis up to 180 W.
    state.ChartWMax = connected ? state.MaxV * state.MaxC : kDefaultWMax;
    state.ChartVMin = state.ChartCMin = state.ChartWMin = 0;
    state.ChartTStart = 0;
    state.ChartTEnd = kTimeWindow;
}

AxisTexts axisTextsOf(const MainFrmState& s) {
    AxisTexts t;
    t.PLabV = levelLabels(s.ChartVMin, s.ChartVMax, "0.0", "V");
    t.PLabC = levelLabels(s.ChartCMin, s.ChartCMax, "0.00", "A");
    t.PLabW = levelLabels(s.ChartWMin, s.ChartWMax, "0.0", "W");
    t.PLabT = levelLabels(s.ChartTStart, s.ChartTEnd, "0", "S");
    // The box texts carry one decimal fewer than the labels, so a 36.5 V maximum is exact only in
    // the label.
    t.CmbVMin = formatted(s.ChartVMin, "0", "V");
    t.CmbVMax = formatted(s.ChartVMax, "0", "V");
    t.CmbCMin = formatted(s.ChartCMin, "0.0", "A");
    t.CmbCMax = formatted(s.ChartCMax, "0.0", "A");
    t.CmbWMin = formatted(s.ChartWMin, "0", "W");
    t.CmbWMax = formatted(s.ChartWMax, "0", "W");
    t.CmbTMin = QString::number(s.ChartTStart) + QLatin1Char('S');
    t.CmbTLen = QString::number(kTimeWindow) + QLatin1Char('S');
    return t;
}

std::array<QString, 7> statusPanelsOf(const MainFrmState& s, const QString& address,
                                      const MStrRecord& t) {
    const auto withUnit = [](float value, char unit) {
        return platform::shortestText(value) + QLatin1Char(unit);
    };
    // The order must follow StatusPanel, whose numbers start at 1: Limit is 7 and stands at index
    // 6. Without a supply that last entry drops caption and value for the "No Connection" text.
    return {
        shell::statusPanelOf(t.Address, address),
        shell::statusPanelOf(t.Location, s.SupplyLocation),
        shell::statusPanelOf(t.Description, s.SupplyDescription),
        shell::statusPanelOf(t.MaxV, withUnit(s.MaxV, 'V')),
        shell::statusPanelOf(t.MaxC, withUnit(s.MaxC, 'A')),
        shell::statusPanelOf(t.Now_Sampling,
                             QString::number(s.SamplingInterval) + QLatin1Char('S')),
        s.Connected ? shell::statusPanelOf(t.UVL, withUnit(s.Uvl, 'V')) : t.No_Connection,
    };
}

} // namespace single_panel
