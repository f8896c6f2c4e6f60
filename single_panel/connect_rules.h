#pragma once

#include "shell/m_str.h"
#include "single_panel/main_frm_state.h"

#include <QString>

#include <array>
#include <optional>

namespace single_panel {

// What the connect sequence reads from the replies and writes into the window, as plain
// functions.

// The ratings of a supply that answered GMAX with "OK" in its place and digits in its rating
// fields; nullopt for any other reply (no supply, or a garbled answer).
struct Ratings {
    float MaxV = 0; // V
    float MaxC = 0; // A
};
std::optional<Ratings> ratingsOf(const QString& gmaxReply);

// The voltage upper limit of a GOVP reply in volts; 0 when the reply begins with no number.
float uvlOf(const QString& govpReply);

// The output state at power-on from the reply of GEEP "004": on when the number that its
// characters 5-6 begin with is 1, off for any other number. A reply that is no EEPROM row (fewer
// than its 8 characters) tells nothing: then neither state is known, and neither may be written
// back into the supply as if it had been read. Also gives the two characters, which the sequence
// keeps as its last reply.
struct PowerOnOutput {
    QString field;          // characters 5-6, shorter when the reply is
    std::optional<bool> on; // nullopt: the reply could not be read
};
PowerOnOutput powerOnOutputOf(const QString& geepReply);

// The set values of a GETS reply, as the PC front panel shows them ("0.0" and "0.00"); 0.0 V and
// 0.00 A for a reply shorter than 10 characters or with a garbled field.
struct SetValues {
    QString SetVText;
    QString SetCText;
};
SetValues setValuesOf(const QString& getsReply);

// The texts of the set-value boxes after connecting: the set values with their units ("12.3V",
// "1.50A") when both are above 0, else "0.0V" and "0.00A".
struct SetValueBoxes {
    QString volt;
    QString curr;
};
SetValueBoxes setValueBoxesOf(const SetValues& values);
// The boxes are shown in green when both values lie in range: the voltage above 0 and at most
// the limit, the current above 0 and at most the rated current.
bool setValueBoxesInRange(const QString& voltBox, const QString& currBox, float uvl, float maxC);

// The trend chart's axis ranges: those of a connected supply from its ratings, or the defaults
// (40 V, 5 A, 200 W) without one; always 0 to 120 s of sample age.
void setAxisRanges(MainFrmState& state, bool connected);

// Axis labels (index 0 minimum, 1 middle, 2 maximum) and axis box texts from the ranges.
struct AxisTexts {
    std::array<QString, 3> PLabV, PLabC, PLabW, PLabT;
    QString CmbVMin, CmbVMax, CmbCMin, CmbCMax, CmbWMin, CmbWMax, CmbTMin, CmbTLen;
};
AxisTexts axisTextsOf(const MainFrmState& state);

// The panels of the status bar StatusBar1, by their number.
enum class StatusPanel {
    Address = 1,
    Location,
    Description,
    MaxV,
    MaxC,
    Sampling, // the sampling interval of the log shown
    Limit,    // the voltage upper limit, or "No Connection"
};

// The texts of the seven status-bar panels, panel p at index p - 1.
std::array<QString, 7> statusPanelsOf(const MainFrmState& state, const QString& address,
                                      const MStrRecord& texts);

} // namespace single_panel
