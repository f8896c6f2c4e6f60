#pragma once

namespace program_tables {

// The pages of the single-supply window's Tab1, by their tab index. The three program grids are
// on the pages of their GridKind.
enum class Page {
    InternalTimedProgram,
    ExternalTimedProgram,
    InternalPresetMemory,
    DataLog,
    Setting
};

} // namespace program_tables
