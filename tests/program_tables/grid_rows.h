#pragma once

#include "program_tables/program_grid.h"

#include <QStringList>

#include <vector>

namespace program_tables::test {

// A grid whose data rows hold the given value cells: voltage, current and, in a timed program,
// minute and second. Step and preset numbers are filled in, the select and output cells left empty.
inline ProgramGrid gridOf(GridKind kind, const std::vector<QStringList>& values) {
    ProgramGrid grid(kind);
    int number = 0;
    for (const QStringList& row : values) {
        const QString n = QString::number(++number);
        grid.addRow(kind == GridKind::Preset ? QStringList{QString(), n} + row
                                             : QStringList{n} + row);
    }
    return grid;
}

// A grid of `rows` data rows that all hold the same values.
inline ProgramGrid gridOf(GridKind kind, int rows, const QStringList& values) {
    return gridOf(kind, std::vector<QStringList>(rows, values));
}

} // namespace program_tables::test
