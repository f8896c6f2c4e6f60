#include "program_tables/output_checks.h"

namespace program_tables {

namespace {

constexpr int kBoxLeft = 5400; // twips from the grid's left edge: inside the output column
constexpr int kBoxDrop = 60;   // twips below the top of the box's row

} // namespace

OutputCheckPlace outputCheckPlace(int step, const TwipsRect& grid, int rowTop, int topRow,
                                  int boxHeight, bool gridHasDataRow) {
    OutputCheckPlace place;
    if (!gridHasDataRow)
        return place;
    place.moved = true;
    place.left = grid.left + kBoxLeft;
    place.top = grid.top + rowTop + kBoxDrop;
    place.shown = step >= topRow && place.top <= grid.top + grid.height - boxHeight;
    return place;
}

} // namespace program_tables
