#pragma once

// The routing of control events lives in platform, shared by both panels.
#include "platform/control_events.h"

namespace single_panel {

using platform::ControlEvents;
using platform::focusMovedByWindowActivation;

} // namespace single_panel
