#pragma once

#include "program_tables/program_grid.h"

// One-letter names of the three grids, for tables of cases.
namespace program_tables::grid_kind_names {
inline constexpr GridKind P = GridKind::Program;
inline constexpr GridKind E = GridKind::External;
inline constexpr GridKind M = GridKind::Preset;
} // namespace program_tables::grid_kind_names
