/*
 * Checks the path from a spot count and a rating to the texts in the grid: spotCount reads the
 * list's text, a step function divides the range, a settings function adds up the steps and caps
 * them, and settingText or fillSpots turns the floats into cells. Voltage spots start at 1 V,
 * current spots at one step. The expected texts are written out in full because single-precision
 * sums and rounding decide the last digit. The final test covers the grid's header rows and
 * current cell.
 */
#include "calibration_records/spot_settings.h"
#include "tests/calibration_records/qt_printing.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace calibration_records {
namespace {

QStringList texts(GridKind kind, const std::vector<float>& settings) {
    QStringList out;
    for (float s : settings)
        out << settingText(kind, s);
    return out;
}

// The lists above each test's expectations are adjacent literals joined by the compiler, so every
// continued piece must end in one blank. A missing blank fuses two numbers, and a doubled one
// gives an empty entry, since split keeps empty parts.
QStringList split(const char* list) {
    return QString::fromLatin1(list).split(u' ');
}

struct RatingCase {
    const char* name;
    float ratedVolt;
    float ratedCurr;
    const char* voltage; // the 40 Setting texts
    const char* current;
};

// Voltage spots divide the range above 1 V into one part fewer than there are spots: 20 V over 40
// spots steps by 19 / 39, about 0.487, so spot 5 is 2.949 and shows as 2.9. Current spots divide
// the whole rating, 10 / 40 = 0.25 A, and the fortieth shows 9.99 instead of 10.00 because of the
// current field's cap.
const RatingCase kRatings[] = {
    {"20V/10A", 20, 10,
     "1.0 1.5 2.0 2.5 2.9 3.4 3.9 4.4 4.9 5.4 5.9 6.4 6.8 7.3 7.8 8.3 8.8 9.3 9.8 10.3 10.7 "
     "11.2 11.7 12.2 12.7 13.2 13.7 14.2 14.6 15.1 15.6 16.1 16.6 17.1 17.6 18.1 18.5 19.0 "
     "19.5 20.0",
     "0.25 0.50 0.75 1.00 1.25 1.50 1.75 2.00 2.25 2.50 2.75 3.00 3.25 3.50 3.75 4.00 4.25 "
     "4.50 4.75 5.00 5.25 5.50 5.75 6.00 6.25 6.50 6.75 7.00 7.25 7.50 7.75 8.00 8.25 8.50 "
     "8.75 9.00 9.25 9.50 9.75 9.99"},
    {"40V/5A", 40, 5,
     "1.0 2.0 3.0 4.0 5.0 6.0 7.0 8.0 9.0 10.0 11.0 12.0 13.0 14.0 15.0 16.0 17.0 18.0 19.0 "
     "20.0 21.0 22.0 23.0 24.0 25.0 26.0 27.0 28.0 29.0 30.0 31.0 32.0 33.0 34.0 35.0 36.0 "
     "37.0 38.0 39.0 40.0",
     // Exact halves such as 0.125 round away from zero.
     "0.13 0.25 0.38 0.50 0.63 0.75 0.88 1.00 1.13 1.25 1.38 1.50 1.63 1.75 1.88 2.00 2.13 "
     "2.25 2.38 2.50 2.63 2.75 2.88 3.00 3.13 3.25 3.38 3.50 3.63 3.75 3.88 4.00 4.13 4.25 "
     "4.38 4.50 4.63 4.75 4.88 5.00"},
    {"60V/3.3A", 60, 3.3f,
     "1.0 2.5 4.0 5.5 7.1 8.6 10.1 11.6 13.1 14.6 16.1 17.6 19.2 20.7 22.2 23.7 25.2 26.7 "
     "28.2 29.7 31.3 32.8 34.3 35.8 37.3 38.8 40.3 41.8 43.4 44.9 46.4 47.9 49.4 50.9 52.4 "
     "53.9 55.5 57.0 58.5 60.0",
     // 0.0825 A steps in single precision: spot 2 holds 0.16499999, which shows as 0.16.
     "0.08 0.16 0.25 0.33 0.41 0.49 0.58 0.66 0.74 0.82 0.91 0.99 1.07 1.16 1.24 1.32 1.40 "
     "1.48 1.57 1.65 1.73 1.81 1.90 1.98 2.06 2.15 2.23 2.31 2.39 2.48 2.56 2.64 2.72 2.80 "
     "2.89 2.97 3.05 3.13 3.22 3.30"},
};

TEST(SpotSettings, FortySpotsOfEachModelRunUpToItsRating) {
    for (const RatingCase& c : kRatings) {
        SCOPED_TRACE(c.name);
        const int spots = spotCount(QStringLiteral("40"));
        EXPECT_EQ(texts(GridKind::Voltage,
                        voltageSpotSettings(spots, voltSpotStep(c.ratedVolt, spots), c.ratedVolt)),
                  split(c.voltage));
        EXPECT_EQ(texts(GridKind::Current,
                        currentSpotSettings(spots, currSpotStep(c.ratedCurr, spots), c.ratedCurr)),
                  split(c.current));
    }
}

TEST(SpotSettings, SettingsAboveTheRatingOrTheCurrentFieldAreCapped) {
    // 31.5 V over 100 spots: single-precision steps end at 31.500002, shown as the rating.
    EXPECT_EQ(voltageSpotSettings(100, voltSpotStep(31.5f, 100), 31.5f).back(), 31.5f);
    // The step is passed in by hand here, so that the sum overshoots: 1, 11, 21 becomes 1, 11, 20
    // for voltage, and 2, 4, 6 becomes 2, 4, 5 for current. Only the spot past the rating changes.
    EXPECT_EQ(voltageSpotSettings(3, 10.0f, 20.0f), (std::vector<float>{1, 11, 20}));
    EXPECT_EQ(currentSpotSettings(3, 2.0f, 5.0f), (std::vector<float>{2, 4, 5}));
    // 10 A or more becomes 9.99 before the rating caps it, so a 12 A supply tops out at 9.99.
    EXPECT_EQ(currentSpotSettings(4, 3.0f, 12.0f), (std::vector<float>{3, 6, 9, 9.99f}));
}

TEST(SpotSettings, SpotCountIsTheListTextsNumber) {
    EXPECT_EQ(spotCount(QStringLiteral("05")), 5);
    EXPECT_EQ(spotCount(QStringLiteral("200")), 200);
    // An empty list text counts as 0 spots. The step functions must accept that count, as
    // currSpotStep does by giving 0 instead of dividing by it, and the settings then come out
    // empty.
    EXPECT_EQ(spotCount(QString()), 0);
    EXPECT_EQ(currSpotStep(10, 0), 0.0f);
    EXPECT_TRUE(voltageSpotSettings(0, voltSpotStep(20, 0), 20).empty());
    EXPECT_TRUE(currentSpotSettings(0, 0, 10).empty());
}

TEST(SpotSettings, FillRewritesStepAndSettingAndEmptiesTheReadingsButKeepsColours) {
    TestGrid grid(GridKind::Voltage);
    fillSpots(grid, {1.0f, 2.0f, 3.0f});
    grid.setText(3, GridColumn::Display, QStringLiteral("2.01"));
    grid.setText(3, GridColumn::Output, QStringLiteral("2.02"));
    grid.setColour(3, GridColumn::Output, kVerdictRed);

    // Growing from three spots to five reuses grid rows 2 to 4 and adds rows 5 and 6. Row 3
    // therefore keeps its red Output although its text is emptied, while row 6 has never been
    // coloured.
    fillSpots(grid, {1.0f, 5.0f, 9.0f, 13.0f, 17.0f});
    ASSERT_EQ(grid.rows(), 7);
    const QString step[] = {"1", "2", "3", "4", "5"};
    const QString setting[] = {"1.0", "5.0", "9.0", "13.0", "17.0"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(grid.text(kFirstDataRow + i, GridColumn::Step), step[i]);
        EXPECT_EQ(grid.text(kFirstDataRow + i, GridColumn::Setting), setting[i]);
        EXPECT_TRUE(grid.text(kFirstDataRow + i, GridColumn::Display).isEmpty());
        EXPECT_TRUE(grid.text(kFirstDataRow + i, GridColumn::Output).isEmpty());
    }
    EXPECT_EQ(grid.colour(3, GridColumn::Output), kVerdictRed);
    EXPECT_EQ(grid.colour(6, GridColumn::Output), CellColour{});

    // Cut to the header rows and grown again, every row starts in the grid's own colour.
    fillSpots(grid, {});
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.text(1, GridColumn::Output), QStringLiteral("Output"));
    fillSpots(grid, {1.0f, 2.0f});
    EXPECT_EQ(grid.colour(3, GridColumn::Output), CellColour{});
}

TEST(SpotSettings, LabelsUnderTheChartsShowTheRatingPerSpotAndTheRating) {
    // The left label is the rating divided by the spot count, not the first setting: 20 / 40 gives
    // 0.5V although the first voltage spot is 1.0. Likewise the right label shows 10.00A where the
    // last current setting is capped at 9.99. No spots gives 0.0V.
    EXPECT_EQ(firstSpotLabel(GridKind::Voltage, 20, 40), QStringLiteral("0.5V"));
    EXPECT_EQ(lastSpotLabel(GridKind::Voltage, 20), QStringLiteral("20.0V"));
    EXPECT_EQ(firstSpotLabel(GridKind::Current, 10, 40), QStringLiteral("0.25A"));
    EXPECT_EQ(lastSpotLabel(GridKind::Current, 10), QStringLiteral("10.00A"));
    EXPECT_EQ(firstSpotLabel(GridKind::Current, 5, 40), QStringLiteral("0.13A"));
    EXPECT_EQ(firstSpotLabel(GridKind::Voltage, 20, 0), QStringLiteral("0.0V"));
}

TEST(TestGridModel, HeaderRowsAndCurrentCell) {
    TestGrid grid(GridKind::Current);
    const QString header[2][4] = {{"Step", "Current (A)", "Current (A)", "Current (A)"},
                                  {"Step", "Setting", "Display", "Output"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < kGridColumns; ++c)
            EXPECT_EQ(grid.text(r, c), header[r][c]);
    EXPECT_FALSE(grid.hasCurrentDataCell());

    fillSpots(grid, {0.25f, 0.5f, 0.75f});
    EXPECT_TRUE(grid.hasCurrentDataCell());
    // The signal comes before the move, so the handler still reads the old position. Filling the
    // grid has put the current cell at (2, 1), the Setting of the first spot. The jump to (4, 3)
    // records (2, 1), and setCurrentRow(3) records (4, 3) and keeps column 3.
    std::vector<std::pair<int, int>> left;
    QObject::connect(&grid, &TestGrid::leavingCell,
                     [&] { left.emplace_back(grid.row(), grid.column()); });
    grid.setCurrentCell(4, 3);
    grid.setCurrentCell(4, 3); // no change, no event
    grid.setCurrentCell(9, 1); // outside, refused
    grid.setCurrentRow(3);
    EXPECT_EQ(left, (std::vector<std::pair<int, int>>{{2, 1}, {4, 3}}));
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.column(), 3);

    fillSpots(grid, {}); // no data rows: no current data cell
    EXPECT_FALSE(grid.hasCurrentDataCell());
}

} // namespace
} // namespace calibration_records
