#pragma once

#include "supply_session/supply_session.h"

#include <memory>

namespace single_panel {

// One opening of the single-supply panel, from its set-up to the end of its unload: the supply
// session's opening (unloading, closed) with the panel's own per-opening marks. Every procedure
// of the panel that waits holds the token of the opening it was started in and looks at it after
// each wait: once that opening is unloading or closed, the procedure touches nothing more, even
// when the panel has been opened again meanwhile.
struct PanelOpening : supply_session::Opening {
    bool gone = false; // the panel object itself was destroyed (the program ends)

    // Counts the address changes of this opening: a procedure started for one supply stops when
    // the address changes under it.
    int connection = 0;
    // Work under way, each held by a platform::UnderWay guard for as long as the work runs.
    bool pollRunning = false;     // a poll cycle runs, its pauses included
    bool addressChanging = false; // an address change runs
    bool unloadRunning = false;   // the unload runs; a second one waits for its end
};

using OpeningToken = std::shared_ptr<PanelOpening>;

} // namespace single_panel
