// The output dialog's model: captions by mode, the marks and OK, and what OK hands back.

#include "multi_panel/output_grid.h"

#include <gtest/gtest.h>

namespace {

using namespace multi_panel;

// Three connected supplies and some leftovers of an earlier dialog: a selection on address 20, the
// cancelled flag and an old table name. The leftovers show whether OK really rewrites the state
// and whether a refused OK leaves it alone.
class OutputGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i : {3, 5, 7}) {
            handOver.OutputPS[std::size_t(i)].Connected = true;
            handOver.OutputPS[std::size_t(i)].Location = QString("loc %1").arg(i);
            handOver.OutputPS[std::size_t(i)].Description = QString("desc %1").arg(i);
        }
        handOver.OutputPS[20].Selected = true; // from an earlier dialog, not connected now
        handOver.OutputCancelled = true;
        handOver.LogTableName = "old";
    }
    // OK as the dialog hands it over: false when the dialog stays open.
    bool confirm(const OutputGrid& grid, int mode, const QString& name) {
        // confirmOutput() only works out the choice, and take() writes it. A refused OK gives no
        // choice, so the hand-over state is not touched.
        const std::optional<OutputChoice> choice = confirmOutput(grid, mode, name);
        if (choice)
            handOver.take(*choice);
        return choice.has_value();
    }

    OutputHandOverState handOver;
};

TEST_F(OutputGridTest, RowsOfTheConnectedAddressesAndCaptionsByMode) {
    const OutputGrid grid(kSaveLogMode, handOver.OutputPS, MStr);
    // One heading row and one row for each connected supply, in address order: rows 1, 2 and 3 are
    // addresses 3, 5 and 7. Address 20 is selected but not connected, so it gets no row.
    ASSERT_EQ(grid.rows(), 4);
    const QString heads[] = {"Address", "Location", "Connect", "Save", "Description"};
    for (int c = 0; c < OutputGrid::kCols; ++c)
        EXPECT_EQ(grid.text(0, c), heads[c]);
    const QString row2[] = {"05", "loc 5", "Y", "", "desc 5"};
    for (int c = 0; c < OutputGrid::kCols; ++c)
        EXPECT_EQ(grid.text(2, c), row2[c]);
    EXPECT_EQ(grid.addressOf(3), 7);
    // The heading row has no supply, which -1 reports; 0 would be a valid address.
    EXPECT_EQ(grid.addressOf(0), -1);

    struct Case {
        int mode;
        const char *title, *ok, *mark;
        int icon;
        bool namePanel;
    };
    const Case cases[] = {
        {kSaveLogMode, "Save Log", "Save", "Save", 0, true},
        {kExportMode, "Save xls", "Save", "Save", 1, false},
        {kPrintMode, "Print Data Log", "Print", "Print", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const OutputCaptions captions = outputCaptions(c.mode, MStr);
        EXPECT_EQ(captions.windowTitle, c.title);
        EXPECT_EQ(captions.okCaption, c.ok);
        EXPECT_EQ(captions.icon, c.icon);
        EXPECT_EQ(captions.namePanel, c.namePanel);
        EXPECT_EQ(captions.nameLabel, "Tabel Name:");
        // The heading of the mark column depends on the mode, so a new grid is built for each
        // case.
        EXPECT_EQ(OutputGrid(c.mode, handOver.OutputPS, MStr).text(0, OutputGrid::Mark), c.mark);
    }
    // No connected supply: headings only, OK stays disabled.
    const OutputGrid empty(kPrintMode, {}, MStr);
    EXPECT_EQ(empty.rows(), 1);
    EXPECT_FALSE(empty.okEnabled());
}

TEST_F(OutputGridTest, MarksEnableOkAndClicksElsewhereChangeNothing) {
    OutputGrid grid(kPrintMode, handOver.OutputPS, MStr);
    EXPECT_FALSE(grid.okEnabled());
    for (int col : {OutputGrid::Address, OutputGrid::Location, OutputGrid::Connect,
                    OutputGrid::Description}) {
        // Row 1 is a real supply, so it is the column alone that makes these clicks do nothing.
        grid.click(1, col);
        EXPECT_FALSE(grid.okEnabled()) << col;
        EXPECT_EQ(grid.text(1, OutputGrid::Mark), "");
    }
    grid.click(0, OutputGrid::Mark); // the headings take no mark
    EXPECT_EQ(grid.text(0, OutputGrid::Mark), "Print");
    // A click toggles the mark, and OK needs at least one. With rows 1 and 3 marked, clearing row
    // 1 still leaves row 3, so OK goes off only after the last click.
    grid.click(1, OutputGrid::Mark);
    grid.click(3, OutputGrid::Mark);
    EXPECT_TRUE(grid.okEnabled());
    grid.click(1, OutputGrid::Mark);
    EXPECT_TRUE(grid.okEnabled());
    EXPECT_EQ(grid.text(1, OutputGrid::Mark), "");
    grid.click(3, OutputGrid::Mark);
    EXPECT_FALSE(grid.okEnabled());
}

TEST_F(OutputGridTest, OkRewritesEverySelectionAndTakesTheNameAsTyped) {
    OutputGrid grid(kSaveLogMode, handOver.OutputPS, MStr);
    // Clicks take grid rows, not addresses: row 2 is address 5, the one expected to be selected
    // below.
    grid.click(2, OutputGrid::Mark);
    // An empty name keeps the dialog open and changes nothing.
    EXPECT_FALSE(confirm(grid, kSaveLogMode, ""));
    EXPECT_TRUE(handOver.OutputCancelled);
    EXPECT_TRUE(handOver.OutputPS[20].Selected);
    EXPECT_EQ(handOver.LogTableName, "old");

    EXPECT_TRUE(confirm(grid, kSaveLogMode, " G 1 "));
    EXPECT_EQ(handOver.LogTableName, " G 1 ");
    EXPECT_FALSE(handOver.OutputCancelled);
    // All 32 entries are checked, because OK must also clear the old selection on address 20,
    // which has no row in the grid.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(handOver.OutputPS[std::size_t(i)].Selected, i == 5) << i;

    // Export and print leave the name as it was.
    handOver.OutputCancelled = true;
    // Row 1 is address 3. The mark on row 2 is still set, so addresses 3 and 5 are both handed
    // over.
    grid.click(1, OutputGrid::Mark);
    for (int mode : {kExportMode, kPrintMode}) {
        // The empty name that was refused in save mode is accepted here, since these modes use no
        // table name.
        EXPECT_TRUE(confirm(grid, mode, ""));
        EXPECT_EQ(handOver.LogTableName, " G 1 ");
        EXPECT_TRUE(handOver.OutputPS[3].Selected);
        EXPECT_TRUE(handOver.OutputPS[5].Selected);
    }
}

} // namespace
