#pragma once

#include "program_tables/grid_navigation.h"

namespace program_tables {

// Where the output box OutputCK(step) of an External Timed Program step stands beside its row of
// FGridE (PlaceOutputChecks), in twips on the grid's page.
struct OutputCheckPlace {
    bool shown = false;
    bool moved = false; // moved only while the grid has a data row
    int left = 0;
    int top = 0;
};

// The box of a step stands in the output column, 60 twips below the top of its row: Left =
// grid left + 5400, Top = grid top + the row's top inside the grid + 60. In a grid scrolled by
// whole rows whose header row is as high as its data rows, the row's top is RowHeight x (step -
// TopRow + 1). The box is hidden while its row is scrolled out above (step < topRow, the first
// data row shown whole), when it would stick out under the grid (Top below the grid's bottom less
// boxHeight), and while the grid has no data row (then it is not moved either).
OutputCheckPlace outputCheckPlace(int step, const TwipsRect& grid, int rowTop, int topRow,
                                  int boxHeight, bool gridHasDataRow);

} // namespace program_tables
