#pragma once

#include <optional>

namespace emulators {

// The three models that carry calibration tables, told apart by the whole volts of their
// voltage rating (20, 40, 60); any other rating has no tables.
enum class SupplyKind { Model20V10A, Model40V5A, Model60V3A3, Unknown };

SupplyKind kindForRating(double ratedVolts);

enum class CalTable { Voltage, Current };

// One EEPROM calibration cell: row 0-159, cell 1-4.
struct CellRef {
    int row = 0;
    int cell = 1;
    bool operator==(const CellRef&) const = default;
};

// The rows that hold a model's table, first and last included.
struct RowRange {
    int first = 0;
    int last = 0;
};

// nullopt for a model without tables.
std::optional<RowRange> tableRows(SupplyKind kind, CalTable table);

// The cell that serves a set value: cell c of row r stands for a*r + (a/4)*c + d, so the cells
// run in one even ladder through the table's rows; the nearest rung serves the set value (a
// value half-way goes up), and values beyond the table use its first or last cell.
// nullopt for a model without tables.
std::optional<CellRef> cellForSetValue(SupplyKind kind, CalTable table, double setValue);

// The set value that a cell stands for (the inverse of the ladder above).
double setValueOfCell(SupplyKind kind, CalTable table, CellRef cell);

// How far one count of a cell moves the output: volts per count for the voltage table,
// amperes per count for the current table (0 for a model without tables).
double defaultGain(SupplyKind kind, CalTable table);

} // namespace emulators
