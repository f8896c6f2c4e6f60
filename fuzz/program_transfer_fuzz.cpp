// The program grids filled from the replies of GETP (Internal Timed Program) and GETM (presets):
// an accepted reply refills the grid, any other leaves it as it was.
// fuzz-links: program_tables

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_text.h"
#include "program_tables/program_transfer.h"
#include "protocol/replies.h"

namespace {

using program_tables::GridKind;
using program_tables::ProgramGrid;

// Every cell text of the grid, row by row.
QStringList cellsOf(const ProgramGrid& grid) {
    QStringList cells;
    for (int row = 0; row < grid.rows(); ++row)
        for (int col = 0; col < grid.cols(); ++col)
            cells << grid.text(row, col);
    return cells;
}

template <class Fill> void fill(GridKind kind, int rows, const QString& reply, Fill fillFrom) {
    ProgramGrid grid(kind);
    grid.addRow(QStringList(grid.cols(), QStringLiteral("kept")));
    const QStringList before = cellsOf(grid);
    if (fillFrom(grid, reply))
        FUZZ_CHECK(grid.rows() == rows + 1);
    else
        FUZZ_CHECK(cellsOf(grid) == before);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString reply = fuzz::latin1Of(data, size);
    fill(GridKind::Program, protocol::kProgramSteps, reply, program_tables::fillProgramFromReply);
    fill(GridKind::Preset, protocol::kPresets, reply, program_tables::fillPresetsFromReply);
    return 0;
}
