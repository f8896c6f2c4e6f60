#include "emulators/calibration_table.h"

#include <algorithm>
#include <cmath>

namespace emulators {

namespace {

struct Ladder {
    int firstRow;
    int lastRow;
    double perCell; // set-value step from one cell to the next
    double offset;  // value of cell c in row r: perCell * (4r + c) + offset
};

std::optional<Ladder> ladderFor(SupplyKind kind, CalTable table) {
    if (table == CalTable::Voltage) {
        switch (kind) {
        case SupplyKind::Model20V10A:
            return Ladder{59, 83, 0.2, -46.6};
        case SupplyKind::Model40V5A:
            return Ladder{59, 108, 0.2, -46.6};
        case SupplyKind::Model60V3A3:
            return Ladder{58, 95, 0.4, -93.0};
        case SupplyKind::Unknown:
            return std::nullopt;
        }
    } else {
        switch (kind) {
        case SupplyKind::Model20V10A:
            return Ladder{110, 141, 0.08, -35.28};
        case SupplyKind::Model40V5A:
            return Ladder{110, 141, 0.04, -17.64};
        case SupplyKind::Model60V3A3:
            return Ladder{110, 131, 0.04, -17.64};
        case SupplyKind::Unknown:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

SupplyKind kindForRating(double ratedVolts) {
    switch (static_cast<int>(std::floor(ratedVolts))) {
    case 20:
        return SupplyKind::Model20V10A;
    case 40:
        return SupplyKind::Model40V5A;
    case 60:
        return SupplyKind::Model60V3A3;
    default:
        return SupplyKind::Unknown;
    }
}

std::optional<RowRange> tableRows(SupplyKind kind, CalTable table) {
    const auto ladder = ladderFor(kind, table);
    if (!ladder)
        return std::nullopt;
    return RowRange{ladder->firstRow, ladder->lastRow};
}

std::optional<CellRef> cellForSetValue(SupplyKind kind, CalTable table, double setValue) {
    const auto ladder = ladderFor(kind, table);
    if (!ladder)
        return std::nullopt;
    // The small bias keeps a value that lies exactly half-way (60.0 V between 59.8 V and
    // 60.2 V) from rounding down through binary fractions.
    const double position = (setValue - ladder->offset) / ladder->perCell; // 4r + c
    const long rung = static_cast<long>(std::floor(position + 0.5 + 1e-9)) - 1;
    const long index = std::clamp<long>(rung, 4L * ladder->firstRow, 4L * ladder->lastRow + 3);
    return CellRef{static_cast<int>(index / 4), static_cast<int>(index % 4) + 1};
}

double setValueOfCell(SupplyKind kind, CalTable table, CellRef cell) {
    const auto ladder = ladderFor(kind, table);
    if (!ladder)
        return 0.0;
    return ladder->perCell * (4 * cell.row + cell.cell) + ladder->offset;
}

double defaultGain(SupplyKind kind, CalTable table) {
    // These are the gains that the recalibration program's coarse corrections assume: its
    // factor F turns a reading error into counts, so one count moves the reading by
    // 0.01 V / F (voltage) or 0.001 A / F (current).
    if (table == CalTable::Voltage) {
        switch (kind) {
        case SupplyKind::Model20V10A:
        case SupplyKind::Model40V5A:
            return 0.01;
        case SupplyKind::Model60V3A3:
            return 0.04;
        case SupplyKind::Unknown:
            return 0.0;
        }
    } else {
        switch (kind) {
        case SupplyKind::Model20V10A:
            return 0.005;
        case SupplyKind::Model40V5A:
        case SupplyKind::Model60V3A3:
            return 0.002;
        case SupplyKind::Unknown:
            return 0.0;
        }
    }
    return 0.0;
}

} // namespace emulators
