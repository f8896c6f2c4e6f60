#pragma once

#include "shell/m_str.h"
#include "shell/set_point_messages.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace single_panel {

// Text colours of the set-point boxes `TextSetVC`.
enum class BoxColour {
    Valid,      // &H8000, dark green
    Invalid,    // 0, black: the live test failed
    WindowText, // the system window-text colour: a value rejected on leaving the box
};
inline constexpr std::uint32_t kValidBoxColour = 0x8000;
inline constexpr std::uint32_t kInvalidBoxColour = 0x0;
inline constexpr std::uint32_t kWindowTextColour = 0x80000008; // a system colour
// The colour value (&HBBGGRR or a system colour) of each.
constexpr std::uint32_t colourValue(BoxColour colour) {
    switch (colour) {
    case BoxColour::Valid:
        return kValidBoxColour;
    case BoxColour::Invalid:
        return kInvalidBoxColour;
    case BoxColour::WindowText:
        break;
    }
    return kWindowTextColour;
}

// The value of a box: the number its text begins with once "," or "." is a ".".
double setPointValue(const QString& text);

// The range messages (shared with the multi-supply panel).
using shell::currentRangeMessageOnEnter;
using shell::currentRangeMessageOnLeave;
using shell::voltageRangeMessage;

// The live test run on every key release in either box: true colours both boxes valid and
// enables both Set buttons, false colours them black and disables both.
bool liveTestPasses(const QString& voltText, const QString& currText, float uvl, float maxC);

// What the box does after Enter or after losing the focus, in this order: show `message` (when
// not empty) in an OK-only box, take `text`, take `colour`, perform the Set button's click,
// then move the focus or the selection.
struct SetPointOutcome {
    enum class Focus {
        Keep,            // leave the selection as it is
        SelectAll,       // select the whole text of this box
        FocusCurrentBox, // move the focus to the current box (its focus selects its text)
    };
    QString message;
    std::optional<QString> text;
    std::optional<BoxColour> colour;
    bool markPending = false; // the Set button's click: MainFrm::SetPending(index) = True
    Focus focus = Focus::Keep;
};

// Enter in the voltage box (index 0), against MainFrm::Uvl. `setEnabled` is the state of the
// voltage Set button, as the last live test left it.
SetPointOutcome voltageEnter(const QString& voltText, const QString& currText, bool setEnabled,
                             float uvl, const MStrRecord& t);
// Enter in the current box (index 1), against MainFrm::MaxC.
SetPointOutcome currentEnter(const QString& currText, bool setEnabled, float maxC,
                             const MStrRecord& t);
// The voltage or current box loses the focus; Set buttons and pending marks stay.
SetPointOutcome voltageLeave(const QString& voltText, float uvl, const MStrRecord& t);
SetPointOutcome currentLeave(const QString& currText, float maxC, const MStrRecord& t);

} // namespace single_panel
