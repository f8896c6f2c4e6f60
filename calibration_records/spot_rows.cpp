/*
 * Copies the data rows of a test grid into plain rows and back again, so a test can be kept or
 * loaded apart from its grid. Both directions use the same order: list index 0 is grid row 2, spot
 * 1.
 */
#include "calibration_records/spot_rows.h"

namespace calibration_records {

SpotRows spotRows(const TestGrid& grid) {
    SpotRows rows;
    for (int r = kFirstDataRow; r < grid.rows(); ++r) {
        rows.push_back({.step = grid.text(r, GridColumn::Step),
                        .setting = grid.text(r, GridColumn::Setting),
                        .display = grid.text(r, GridColumn::Display),
                        .output = grid.text(r, GridColumn::Output),
                        .displayColour = grid.colour(r, GridColumn::Display),
                        .outputColour = grid.colour(r, GridColumn::Output)});
    }
    return rows;
}

void loadSpotRows(TestGrid& grid, const SpotRows& rows) {
    // Both calls are needed. Going from 40 spots to 40 others, the second call alone would find 42
    // rows already there and change nothing, so old Step and Setting colours would stay.
    grid.setRows(kHeaderRows);
    grid.setRows(kHeaderRows + int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const SpotRow& row = rows[size_t(i)];
        const int r = kFirstDataRow + i;
        grid.setText(r, GridColumn::Step, row.step);
        grid.setText(r, GridColumn::Setting, row.setting);
        grid.setText(r, GridColumn::Display, row.display);
        grid.setText(r, GridColumn::Output, row.output);
        grid.setColour(r, GridColumn::Display, row.displayColour);
        grid.setColour(r, GridColumn::Output, row.outputColour);
    }
}

} // namespace calibration_records
