/*
 * Keeps the output dialog's table as plain text rows and turns the operator's marks into a choice
 * by bus address. The constructor fixes the rows; afterwards click changes nothing but the mark
 * cells. Rows are not addresses, so confirmOutput goes back from each row to its address through
 * addressOf before it fills the choice. OutputHandOverState::take then stores that choice for the
 * actions that read it through selected.
 */
#include "multi_panel/output_grid.h"

#include "platform/number_text.h"

namespace multi_panel {

namespace {

// Serves both as the entry of the Connect column and as the mark; okEnabled and confirmOutput
// compare with it.
const QString kMark = QStringLiteral("Y");

} // namespace

OutputCaptions outputCaptions(int mode, const MStrRecord& t) {
    OutputCaptions captions;
    captions.nameLabel = t.Tabel_Name + QLatin1Char(':');
    captions.namePanel = mode == kSaveLogMode;
    switch (mode) {
    case kSaveLogMode:
        captions.windowTitle = QStringLiteral("Save Log");
        captions.okCaption = t.Save;
        captions.icon = 0;
        break;
    case kExportMode:
        captions.windowTitle = QStringLiteral("Save xls");
        captions.okCaption = t.Save;
        captions.icon = 1;
        break;
    // Other modes get the print captions, and icon keeps its default of -1.
    default:
        captions.windowTitle = QStringLiteral("Print Data Log");
        captions.okCaption = t.Print1;
        break;
    }
    return captions;
}

OutputGrid::OutputGrid(int mode, const std::array<OutputPSRec, 32>& handOver, const MStrRecord& t) {
    // The headings go in first, so data rows start at 1, a start that the loops and range checks
    // below rely on.
    cells_.push_back(
        {t.Address, t.Location, t.Connect, mode == kPrintMode ? t.Print1 : t.Save, t.Description});
    for (int i = 0; i < int(handOver.size()); ++i) {
        const OutputPSRec& entry = handOver[std::size_t(i)];
        // Absent addresses get no row: with 2 and 5 connected, row 1 holds "02" and row 2 holds
        // "05".
        if (!entry.Connected)
            continue;
        cells_.push_back({platform::formatNumber(i, QStringLiteral("00")), entry.Location, kMark,
                          QString(), entry.Description});
    }
}

QString OutputGrid::text(int row, int col) const {
    // A cell outside the grid reads as empty text, so callers need no check of their own.
    if (row < 0 || row >= rows() || col < 0 || col >= kCols)
        return {};
    return cells_[std::size_t(row)][col];
}

void OutputGrid::click(int row, int col) {
    if (col != Mark || row < 1 || row >= rows())
        return;
    QString& mark = cells_[std::size_t(row)][Mark];
    mark = mark.isEmpty() ? kMark : QString();
}

bool OutputGrid::okEnabled() const {
    for (int r = 1; r < rows(); ++r)
        if (text(r, Mark) == kMark)
            return true;
    return false;
}

int OutputGrid::addressOf(int row) const {
    if (row < 1 || row >= rows())
        return -1;
    // Reads the address back from its text, "05" giving 5. The limits 0 to 31 let the result index
    // the 32-entry arrays.
    double address = 0;
    if (!platform::parseNumber(text(row, Address), &address) || address < 0 || address > 31)
        return -1;
    return int(address);
}

std::optional<OutputChoice> confirmOutput(const OutputGrid& grid, int mode, const QString& name) {
    OutputChoice choice;
    if (mode == kSaveLogMode) {
        // The test is for an empty text alone; a name of blanks counts as typed.
        if (name.isEmpty())
            return std::nullopt;
        choice.logName = name;
    }
    // The array starts all false, so addresses without a row stay unselected.
    for (int r = 1; r < grid.rows(); ++r) {
        const int address = grid.addressOf(r);
        if (address >= 0)
            choice.selected[std::size_t(address)] = grid.text(r, OutputGrid::Mark) == kMark;
    }
    return choice;
}

void OutputHandOverState::take(const OutputChoice& choice) {
    // Export and print bring no name, so the last one typed for a log survives them.
    if (choice.logName)
        LogTableName = *choice.logName;
    OutputCancelled = false;
    // Rewrites Selected for each address, clearing old marks, and leaves the roster fields as they
    // are.
    for (std::size_t i = 0; i < OutputPS.size(); ++i)
        OutputPS[i].Selected = choice.selected[i];
}

std::array<bool, 32> OutputHandOverState::selected() const {
    std::array<bool, 32> marks{};
    for (std::size_t i = 0; i < OutputPS.size(); ++i)
        marks[i] = OutputPS[i].Selected;
    return marks;
}

} // namespace multi_panel
