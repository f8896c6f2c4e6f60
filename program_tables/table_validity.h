#pragma once

#include "program_tables/program_grid.h"
#include "program_tables/supply_limits.h"

#include <optional>
#include <vector>

namespace program_tables {

// The validity passes: they colour the value cells of a grid by the connected supply's range and
// decide whether Run may be pressed. They never change a cell's text. Showing the grid again on
// its own page and reopening an editor that was shown are the window's part.

// A row of a timed program whose time (minute plus second, normalised numbers) is 0 or less: the
// program ends there.
bool isEndRow(const ProgramGrid& grid, int row);

// The timed-program pass (CheckProgramTable on FGridP, CheckExternalTable on FGridE): from row 1
// up to the first end row, voltages are valid for 0 <= V <= Uvl, currents for 0 < C <= MaxC,
// minutes and seconds always; columns 1 to 4 of the end row and every row after it take the
// grid's own colour. Returns the enabled state of CmdRunStop (timedRunEnabled).
bool CheckTimedTable(ProgramGrid& grid, const SupplyLimits& limits, bool connected);

// Run for a timed program: the grid has a data row, the supply is connected and row 1 has a
// time above 0 (plain numbers of its minute and second).
bool timedRunEnabled(const ProgramGrid& grid, bool connected);

struct PresetPassResult {
    // selectorEnabled[k]: Option1(k) is enabled, preset k being valid (index 0 unused).
    std::vector<bool> selectorEnabled;
    // The enabled state of CmdRunStop when a preset is selected; nullopt leaves it as it is.
    std::optional<bool> runEnabled;
};
// The preset pass (CheckPresetTable): every preset's voltage is valid for 1 <= V <= Uvl and its
// current for 0 < C <= MaxC (plain numbers); a preset is valid when both are. selectedPreset is
// the preset whose selector is set, 0 for none.
PresetPassResult CheckPresetTable(ProgramGrid& grid, const SupplyLimits& limits,
                                  const RunState& state, int selectedPreset);

// Run after a click on preset k's selector (Option1_Click): its voltage (plain number) is at
// most Uvl, no program runs and the supply is connected.
bool presetRunEnabled(const ProgramGrid& grid, int preset, const SupplyLimits& limits,
                      const RunState& state);

// Whether preset k's selector may be enabled after a read from the supply (EnablePresetOptions):
// its current (normalised number) is above 0.
bool presetSelectable(const ProgramGrid& grid, int preset);

} // namespace program_tables
