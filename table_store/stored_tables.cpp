/*
 * Turns grids and logs into rows of stored values and back, and defines the names and fields of
 * the tables that hold them. The field order of storedTableFields binds the parts together: the
 * row makers fill values in that order, readTableRows fetches them in it, and the loaders pick
 * them by position. A change to the fields of one page must therefore be carried through all of
 * these. The loaders for presets and logs check the number of rows before they change anything.
 */
#include "table_store/stored_tables.h"

#include "platform/database.h"

#include <array>

namespace table_store {

using platform::db::FieldDef;
using platform::db::FieldType;
using program_tables::ColumnKind;
using program_tables::GridKind;
using program_tables::ProgramGrid;

namespace {

const QString kVoltage = QStringLiteral("Voltage");
const QString kCurrent = QStringLiteral("Current");
const QString kMinute = QStringLiteral("Minute");
const QString kSecond = QStringLiteral("Second");
const QString kOutput = QStringLiteral("Output");
const QString kTime = QStringLiteral("Time");

// The grid columns stored in a program table, in field order.
std::vector<ColumnKind> storedColumns(GridKind kind) {
    if (kind == GridKind::Preset)
        return {ColumnKind::Voltage, ColumnKind::Current};
    // The External grid gets the same four columns; its output box is not grid text and is handled
    // apart, as the field after them.
    return {ColumnKind::Voltage, ColumnKind::Current, ColumnKind::Minute, ColumnKind::Second};
}

// A row shorter than expected reads as Null at the end instead of running past the list.
QVariant at(const StoredRow& row, qsizetype index) {
    return index < row.size() ? row[index] : QVariant();
}

// The step or preset cells of a stored row: the number of its position, then its value texts.
QStringList rowCells(GridKind kind, int position, const StoredRow& row) {
    // The position comes from the row's place in the table, as it is not stored. A third row of
    // "05.0" and "1.00" becomes "3", "05.0", "1.00", with an empty cell in front for a preset.
    QStringList cells;
    if (kind == GridKind::Preset)
        cells << QString(); // the select column under the preset button
    cells << QString::number(position);
    for (qsizetype f = 0; f < qsizetype(storedColumns(kind).size()); ++f)
        cells << platform::db::textOf(at(row, f));
    return cells;
}

} // namespace

QString tablePrefix(int page) {
    static const std::array<QString, kTablePages> prefixes{
        QStringLiteral("P_"), QStringLiteral("E_"), QStringLiteral("M_"), QStringLiteral("L_")};
    // A page outside 0 to 3 gives an empty prefix, and fullTableName then returns the bare list
    // text.
    return page >= 0 && page < kTablePages ? prefixes[std::size_t(page)] : QString();
}

QString fullTableName(int page, const QString& listText) {
    return tablePrefix(page) + listText;
}

QString tableTypeOf(int page) {
    return QString::number(page);
}

std::vector<FieldDef> storedTableFields(int page) {
    switch (page) {
    case kProgramPage:
        return {{kVoltage, FieldType::Text, kCellFieldSize},
                {kCurrent, FieldType::Text, kCellFieldSize},
                {kMinute, FieldType::Text, kCellFieldSize},
                {kSecond, FieldType::Text, kCellFieldSize}};
    case kExternalPage:
        return {{kVoltage, FieldType::Text, kCellFieldSize},
                {kCurrent, FieldType::Text, kCellFieldSize},
                {kMinute, FieldType::Text, kCellFieldSize},
                {kSecond, FieldType::Text, kCellFieldSize},
                {kOutput, FieldType::Boolean}};
    case kPresetPage:
        return {{kVoltage, FieldType::Text, kCellFieldSize},
                {kCurrent, FieldType::Text, kCellFieldSize}};
    case kLogPage:
        return {
            {kTime, FieldType::Long}, {kVoltage, FieldType::Single}, {kCurrent, FieldType::Single}};
    default:
        // Without fields, readTableRows gives one empty row for each record.
        return {};
    }
}

std::vector<StoredRow> gridTableRows(const ProgramGrid& grid,
                                     const std::function<bool(int)>& outputTicked) {
    std::vector<StoredRow> rows;
    const auto columns = storedColumns(grid.kind());
    // Row 0 is the header, so r is also the step number passed to outputTicked.
    for (int r = 1; r < grid.rows(); ++r) {
        StoredRow row;
        for (const ColumnKind column : columns)
            row << grid.text(r, grid.columnOf(column));
        // Without a callback the box is stored as not ticked, so that an External row still has
        // its five values.
        if (grid.kind() == GridKind::External)
            row << (outputTicked && outputTicked(r));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The order is age, voltage, current, as in the log page's fields. With an interval of 10, sample
// 3 gets the age 30 and the last sample, 1800, the age 18000.
std::vector<StoredRow> logTableRows(const program_tables::LogValues& log, std::int32_t interval) {
    std::vector<StoredRow> rows;
    rows.reserve(kLogRows);
    for (int i = 0; i < kLogRows; ++i) {
        // Ages in 64 bits: an imported log's interval may be any 32-bit number; the field
        // refuses an age it cannot hold.
        rows.push_back({qlonglong(interval) * i, log[0][std::size_t(i)], log[1][std::size_t(i)]});
    }
    return rows;
}

std::optional<std::vector<StoredRow>> readTableRows(platform::db::Database& db, int page,
                                                    const QString& fullName) {
    // Kept local: the caller learns that the table could not be opened, but not why.
    platform::db::Error error;
    const auto table = db.openTable(fullName, &error);
    if (!table)
        return std::nullopt;
    const auto fields = storedTableFields(page);
    std::vector<StoredRow> rows;
    rows.reserve(std::size_t(table->recordCount()));
    // An existing table without records gives an empty list, which callers can tell from the
    // missing value of a failed opening.
    if (table->recordCount() > 0) {
        for (table->moveFirst(); !table->eof(); table->moveNext()) {
            StoredRow row;
            // Fetched by name, so the column order in the database itself does not matter.
            for (const FieldDef& field : fields)
                row << table->value(field.name);
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

void loadProgramRows(ProgramGrid& grid, const std::vector<StoredRow>& rows) {
    grid.cutToHeader();
    int k = 0;
    for (const StoredRow& row : rows)
        grid.addRow(rowCells(grid.kind(), ++k, row));
}

void loadExternalRows(ProgramGrid& grid, const std::vector<StoredRow>& rows,
                      const std::function<void(int, bool)>& setOutput) {
    // One row means the header alone. A grid that already has steps keeps its size, which then
    // limits how many rows are loaded.
    if (grid.rows() == 1)
        grid.setRows(kExternalSteps + 1);
    // Output follows the four value columns, so its index is 4.
    const qsizetype outputField = qsizetype(storedColumns(grid.kind()).size());
    int k = 0;
    for (const StoredRow& row : rows) {
        ++k;
        // Checked before any cell is written: 25 stored rows stop at k = 21, and a grid of 11
        // rows, header included, stops at k = 11.
        if (k > kExternalSteps || k >= grid.rows())
            break;
        const QStringList cells = rowCells(grid.kind(), k, row);
        for (int c = 0; c < cells.size(); ++c)
            grid.setText(k, c, cells[c]);
        if (setOutput)
            setOutput(k, at(row, outputField).toBool());
    }
}

bool loadPresetRows(ProgramGrid& grid, const std::vector<StoredRow>& rows) {
    // This must come before loadProgramRows, which cuts the grid first and would lose the presets
    // on show.
    if (rows.size() != std::size_t(kPresetRows))
        return false;
    loadProgramRows(grid, rows);
    return true;
}

bool loadLogRows(program_tables::LogValues& log, const std::vector<StoredRow>& rows) {
    if (rows.size() != std::size_t(kLogRows))
        return false;
    const auto sample = [](const QVariant& value) {
        // A Null converted straight to a number would give 0 and pass for a real reading.
        return value.isNull() ? program_tables::kNoReading : value.toFloat();
    };
    // Field 0, the age, is not put back: a sample's index stands for it, and the log holds only
    // the two values.
    for (int i = 0; i < kLogRows; ++i) {
        log[0][std::size_t(i)] = sample(at(rows[std::size_t(i)], 1));
        log[1][std::size_t(i)] = sample(at(rows[std::size_t(i)], 2));
    }
    return true;
}

} // namespace table_store
