#pragma once

#include <optional>

namespace calibration_wizard {

// FrmMain.Mode: the station the program is built for. Every mode is in the same program; the
// shipped Trimwell passes the wizard mode, the station executables the others.
enum class StationMode {
    Full = 0,       // every panel; writes base data and the serial number
    VerifyOnly = 1, // as Full, "Only read" checked and locked
    Line = 2,       // as Full, window not maximised, serial number and model locked
    Wizard = 3,     // the three-button wizard on the supply alone
};

// The mode of a build constant; nullopt for any other value, which ends the program at start-up.
constexpr std::optional<StationMode> stationModeFromInt(int value) {
    if (value < 0 || value > 3)
        return std::nullopt;
    return static_cast<StationMode>(value);
}

constexpr int modeNumber(StationMode mode) {
    return static_cast<int>(mode);
}

// Modes 0-2 keep records, verify against the meter and open "Calibration.dt".
constexpr bool keepsRecords(StationMode mode) {
    return mode != StationMode::Wizard;
}

} // namespace calibration_wizard
