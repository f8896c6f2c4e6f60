#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace calibration_records {

// Text colours of judged grid cells, as colour values (&HBBGGRR).
inline constexpr std::uint32_t kOutOfTolerance = 192; // red: outside its limits or band
inline constexpr std::uint32_t kInTolerance = 0x8000; // green: inside

// One data row of a test grid (FGridV or FGridC): the four cell texts as the grid shows them and
// the text colours of the two judged cells. No colour: the cell has not been judged and shows the
// grid's default colour.
struct SpotRow {
    QString step{};
    QString setting{};
    QString display{};
    QString output{};
    std::optional<std::uint32_t> displayColour{};
    std::optional<std::uint32_t> outputColour{};
};

// The data rows of a test grid, spot 1 first (grid row 2).
using SpotRows = std::vector<SpotRow>;

// The header boxes TxtH(0) to TxtH(4), as typed or loaded.
struct TestHeader {
    QString clientModel{}; // TxtH(0)
    QString equipment{};   // TxtH(1)
    QString ambient{};     // TxtH(2), whole degrees C
    QString tester{};      // TxtH(3)
    QString serial{};      // TxtH(4)
};

} // namespace calibration_records
