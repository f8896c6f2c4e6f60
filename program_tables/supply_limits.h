#pragma once

namespace program_tables {

// What the grids judge their values against: the connected supply's limits, from the window
// state. Both are 0 while no supply is connected, so that no voltage or current is in range.
struct SupplyLimits {
    float Uvl = 0;  // voltage upper limit, V
    float MaxC = 0; // rated current, A
};

// The window state that decides whether Run may be pressed.
struct RunState {
    bool Connected = false;         // the supply answered its identification
    bool IntProgramRunning = false; // a supply-run program was started and not seen to end
    bool ExtProgramRunning = false; // the PC-timed External Timed Program runs
};

} // namespace program_tables
