#pragma once

#include <functional>

class QWidget;

namespace multi_panel {

// Raises a control's Click (the left button pressed and released over it) and DblClick (the
// second press of a double click, which Qt sends after the first press and release, so a double
// click runs Click, then DblClick). The control takes the mouse presses, releases and double
// clicks it is given, so they do not reach its parent. An empty function does nothing.
void onClicks(QWidget* control, std::function<void()> click, std::function<void()> doubleClick);

} // namespace multi_panel
