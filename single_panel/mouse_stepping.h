#pragma once

#include "shell/m_str.h"
#include "single_panel/main_frm_state.h"

#include <QString>

#include <optional>

namespace single_panel {

// Mouse buttons as the set-value displays receive them.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

// The set-value text after one click on display `index` (0 voltage, 1 current): the left button
// steps up and the right one down by one unit of the last digit, within the bounds; a voltage
// above the limit is brought down to the limit. nullopt when the click changes nothing.
std::optional<QString> steppedSetValue(int index, int button, const QString& text, float uvl,
                                       float maxC);

// A button released over display `index` (MainFrm::LcdPSetVC_MouseUp). `programRunning` is
// true when the caption of `CmdRunStop` is not MStr::Run: then nothing happens and false is
// returned (not even a redraw). Otherwise a changed value goes into MainFrm::SetVText or
// SetCText and is marked in MainFrm::LcdSetPending, and true asks for the display to be redrawn
// highlighted.
bool mouseStep(MainFrmState& state, int index, int button, bool programRunning);

// The tooltip of display `index`, built from MStr::Left_Click and MStr::Right_Click.
QString setValueTooltip(const MainFrmState& state, int index, const MStrRecord& texts);

// The output switch under the pointer: on and off show their highlighted pictures.
PictureItem hoveredSwitchPicture(PictureItem picture);
// The pointer moved over the rest of the panel: the highlighted pictures return to plain ones.
PictureItem plainSwitchPicture(PictureItem picture);

} // namespace single_panel
