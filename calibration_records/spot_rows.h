#pragma once

#include "calibration_records/test_grid.h"

#include <QString>

#include <vector>

namespace calibration_records {

// One data row of a test grid (FGridV or FGridC): the four cell texts as the grid shows them and
// the text colours of the two judged cells. No colour: the cell has not been judged and shows the
// grid's default colour.
struct SpotRow {
    QString step{};
    QString setting{};
    QString display{};
    QString output{};
    CellColour displayColour{};
    CellColour outputColour{};
};

// The data rows of a test grid, spot 1 first (grid row 2).
using SpotRows = std::vector<SpotRow>;

// The data rows a grid holds now.
SpotRows spotRows(const TestGrid& grid);
// Gives the grid exactly these data rows: cut to its header rows first, so every cell starts
// empty in the grid's own colour, then the rows' texts and colours. Setting and Step colours are
// not kept by a SpotRow and stay the grid's own.
void loadSpotRows(TestGrid& grid, const SpotRows& rows);

// The header boxes TxtH(0) to TxtH(4), as typed or loaded.
struct TestHeader {
    QString clientModel{}; // TxtH(0)
    QString equipment{};   // TxtH(1)
    QString ambient{};     // TxtH(2), whole degrees C
    QString tester{};      // TxtH(3)
    QString serial{};      // TxtH(4)
};

} // namespace calibration_records
