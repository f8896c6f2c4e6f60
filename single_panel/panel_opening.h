#pragma once

#include <memory>

namespace single_panel {

// One opening of the single-supply panel, from its set-up to the end of its unload. Every
// procedure of the panel that waits (an exchange, a pause) holds the token of the opening it was
// started in and looks at it after each wait: once that opening is unloading or closed, the
// procedure touches nothing more, even when the panel has been opened again meanwhile.
struct PanelOpening {
    bool unloading = false; // the unload has begun: procedures of this opening stop
    bool closed = false;    // the unload has ended: exchanges of this opening send nothing
    bool gone = false;      // the panel object itself was destroyed (the program ends)

    // Counts the address changes of this opening: a poll cycle started for one supply stops
    // when the address changes under it.
    int connection = 0;
    bool pollRunning = false;     // a poll cycle runs, its pauses included
    bool addressChanging = false; // an address change runs

    // Procedures (poll cycle, connect sequence) go on only while this holds.
    bool live() const { return !unloading && !closed; }
};

using OpeningToken = std::shared_ptr<PanelOpening>;

} // namespace single_panel
