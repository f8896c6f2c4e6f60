/*
 * Judges the rows of a timed or preset grid against the supply's limits, colours their value cells
 * and works out whether Run may be pressed. Cell text is turned into numbers on each call and
 * nothing is remembered in between, so a result reflects the grid as it stands. The timed pass
 * ends by asking timedRunEnabled, while the preset pass hands back selector and Run states for its
 * caller to apply.
 */
#include "program_tables/table_validity.h"

#include "program_tables/cell_numbers.h"

namespace program_tables {

namespace {

CellColour judged(bool valid) {
    return valid ? CellColour::Valid : CellColour::Invalid;
}

int voltageColumn(const ProgramGrid& grid) {
    return grid.columnOf(ColumnKind::Voltage);
}
int currentColumn(const ProgramGrid& grid) {
    return grid.columnOf(ColumnKind::Current);
}

bool currentValid(double c, const SupplyLimits& limits) {
    return c > 0 && atMost(c, limits.MaxC);
}

} // namespace

bool isEndRow(const ProgramGrid& grid, int row) {
    // Only the sum counts: 0 minutes and 30 seconds keeps the program going, 0 and 0 ends it.
    return normalisedNumber(grid.text(row, grid.columnOf(ColumnKind::Minute))) +
               normalisedNumber(grid.text(row, grid.columnOf(ColumnKind::Second))) <=
           0;
}

bool CheckTimedTable(ProgramGrid& grid, const SupplyLimits& limits, bool connected) {
    const int vCol = voltageColumn(grid);
    const int cCol = currentColumn(grid);
    const int mCol = grid.columnOf(ColumnKind::Minute);
    const int sCol = grid.columnOf(ColumnKind::Second);
    // Once set, this stays set: with row times of 30, 0 and 20 seconds only row 1 is judged, and
    // row 3 lies past the end despite its time.
    bool ended = false;
    for (int r = 1; r < grid.rows(); ++r) {
        ended = ended || isEndRow(grid, r);
        if (ended) {
            // Repainting these cells, rather than skipping them, removes colours an earlier pass
            // left when the program was longer.
            for (int c : {vCol, cCol, mCol, sCol})
                grid.setColour(r, c, CellColour::GridForeColor);
            continue;
        }
        const double v = normalisedNumber(grid.text(r, vCol));
        grid.setColour(r, vCol, judged(v >= 0 && atMost(v, limits.Uvl)));
        grid.setColour(r, cCol, judged(currentValid(normalisedNumber(grid.text(r, cCol)), limits)));
        grid.setColour(r, mCol, CellColour::Valid);
        grid.setColour(r, sCol, CellColour::Valid);
    }
    return timedRunEnabled(grid, connected);
}

bool timedRunEnabled(const ProgramGrid& grid, bool connected) {
    // Returning here keeps row 1 from being read in a grid that has no data row.
    if (grid.rows() <= 1 || !connected)
        return false;
    return plainNumber(grid.text(1, grid.columnOf(ColumnKind::Minute))) +
               plainNumber(grid.text(1, grid.columnOf(ColumnKind::Second))) >
           0;
}

PresetPassResult CheckPresetTable(ProgramGrid& grid, const SupplyLimits& limits,
                                  const RunState& state, int selectedPreset) {
    PresetPassResult result;
    result.selectorEnabled.assign(grid.rows(), false);
    const int vCol = voltageColumn(grid);
    const int cCol = currentColumn(grid);
    for (int r = 1; r < grid.rows(); ++r) {
        const double v = plainNumber(grid.text(r, vCol));
        const bool voltageOk = v >= 1 && atMost(v, limits.Uvl);
        const bool currentOk = currentValid(plainNumber(grid.text(r, cCol)), limits);
        grid.setColour(r, vCol, judged(voltageOk));
        grid.setColour(r, cCol, judged(currentOk));
        result.selectorEnabled[r] = voltageOk && currentOk;
        // Rows start at 1, so a selection of 0 never matches and runEnabled stays nullopt.
        if (r == selectedPreset)
            result.runEnabled = result.selectorEnabled[r] && !state.IntProgramRunning &&
                                !state.ExtProgramRunning && state.Connected;
    }
    return result;
}

bool presetRunEnabled(const ProgramGrid& grid, int preset, const SupplyLimits& limits,
                      const RunState& state) {
    return atMost(plainNumber(grid.text(preset, voltageColumn(grid))), limits.Uvl) &&
           !state.IntProgramRunning && !state.ExtProgramRunning && state.Connected;
}

bool presetSelectable(const ProgramGrid& grid, int preset) {
    // No limits enter here: a current above MaxC still returns true, and the range test is left to
    // CheckPresetTable.
    return normalisedNumber(grid.text(preset, currentColumn(grid))) > 0;
}

} // namespace program_tables
