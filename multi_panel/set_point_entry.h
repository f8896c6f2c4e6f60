#pragma once

#include "protocol/command_frame.h"
#include "shell/m_str.h"

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <optional>

// The set-point boxes TextSetVC of the multi-supply panel as rules without widgets: what Enter,
// leaving a box and a key release do with the typed texts and the selected supply's limits.
namespace multi_panel {

// Text colours of a box (&HBBGGRR).
inline constexpr std::uint32_t kSetPointInRange = 0x8000; // the live check passed
inline constexpr std::uint32_t kSetPointOutOfRange = 0x0; // the live check failed
inline constexpr std::uint32_t kSetPointRefused =
    0x80000008; // system window text: refused on leaving

// The value of a box: the number its text begins with once its first "," or "." is a "."
// ("12,5" is 12.5, "12.3V" 12.3, an empty box 0).
double setPointValue(const QString& text);

// The selected supply's limits: its voltage upper limit in whole volts and its rated current in
// amperes, both 0 for an address whose supply did not answer.
struct SetPointLimits {
    qint16 UVL = 0;
    float RatedC = 0;
};

// Enter in a box. Accepted: `text` is the value in the box's format and `request` the VOLT or
// CURR to send, its parameter made from the value as displayed (volts x 10, amperes x 100).
// Refused (out of range, or a parameter that would need a fourth digit): `message` for an OK
// box, `text` the refused box's text, no request.
struct SetPointEnter {
    QString message;
    QString text;
    std::optional<protocol::Request> request;
};
SetPointEnter voltageEnter(const QString& voltText, const SetPointLimits& limits,
                           const MStrRecord& t);
SetPointEnter currentEnter(const QString& currText, const SetPointLimits& limits,
                           const MStrRecord& t);

// Leaving a box: nothing is sent; `message` (when not empty) for an OK box, then the box's text
// and text colour.
struct SetPointLeave {
    QString message;
    QString text;
    std::uint32_t colour = kSetPointInRange;
};
SetPointLeave voltageLeave(const QString& voltText, const SetPointLimits& limits,
                           const MStrRecord& t);
SetPointLeave currentLeave(const QString& currText, const SetPointLimits& limits,
                           const MStrRecord& t);

// The colour of both boxes after any key release: in range when 0 < volts <= UVL and
// 0 < amperes <= RatedC (in single precision).
std::uint32_t liveSetPointColour(const QString& voltText, const QString& currText,
                                 const SetPointLimits& limits);

// The tooltip of box 0 (voltage) or 1 (current) for the selected address:
// "Set Address 05 PS Voltage".
QString setPointTip(int index, int selectedChannel);

} // namespace multi_panel
