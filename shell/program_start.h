#pragma once

#include <optional>

class MDIFrm;

namespace shell {

// Starts VKT on its frame: runs the start-up and shows the frame. When the start-up fails (the
// database cannot be opened, created or read) the error is shown to the operator and the exit
// code the program ends with is returned; nothing when the program is running.
std::optional<int> startVkt(MDIFrm& frame);

} // namespace shell
