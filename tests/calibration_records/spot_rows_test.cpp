/*
 * Takes the data rows of one grid out as plain row values with spotRows, then puts two of them
 * into a second, already used grid with loadSpotRows. The two header rows are skipped both ways,
 * so grid row r is rows[r - 2]. Display and Output bring their colours along, but the colour of a
 * Setting cell does not come through.
 */
#include "calibration_records/spot_rows.h"

#include <gtest/gtest.h>

using namespace calibration_records;

namespace {

TEST(SpotRowsTest, AGridsRowsComeOutAndGoBackWithTheirColours) {
    TestGrid grid(GridKind::Current);
    grid.setRows(5);
    for (int r = 2; r < 5; ++r) {
        grid.setText(r, GridColumn::Step, QString::number(r - 1));
        grid.setText(r, GridColumn::Setting, QStringLiteral("0.%1").arg(r * 10));
        grid.setColour(r, GridColumn::Setting, kVerdictRed);
    }
    grid.setText(3, GridColumn::Display, u"0.301"_qs);
    grid.setColour(3, GridColumn::Display, kVerdictGreen);
    grid.setColour(4, GridColumn::Output, kVerdictRed);

    const SpotRows rows = spotRows(grid);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].step, u"2"_qs);
    EXPECT_EQ(rows[1].setting, u"0.30"_qs);
    EXPECT_EQ(rows[1].display, u"0.301"_qs);
    EXPECT_EQ(rows[1].displayColour, kVerdictGreen);
    EXPECT_EQ(rows[2].outputColour, kVerdictRed);
    EXPECT_EQ(rows[0].output, QString());

    // Loading two rows leaves every other cell fresh.
    TestGrid other(GridKind::Current);
    other.setRows(10);
    other.setColour(2, GridColumn::Setting, kVerdictRed);
    other.setText(3, GridColumn::Output, u"9.999"_qs);
    // Source rows 3 and 4 land in rows 2 and 3 here, which cuts the grid from ten rows to four.
    // The red Setting must turn plain even though rows[1] itself came from a red Setting cell.
    loadSpotRows(other, {rows[1], rows[2]});
    EXPECT_EQ(other.rows(), 4);
    EXPECT_EQ(other.text(2, GridColumn::Display), u"0.301"_qs);
    EXPECT_EQ(other.colour(2, GridColumn::Display), kVerdictGreen);
    EXPECT_EQ(other.colour(2, GridColumn::Setting), std::nullopt);
    EXPECT_EQ(other.text(3, GridColumn::Output), QString());
    EXPECT_EQ(other.colour(3, GridColumn::Output), kVerdictRed);
    EXPECT_EQ(spotRows(other).size(), 2u);
}

} // namespace
