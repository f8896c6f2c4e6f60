#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace calibration_wizard {

// The acceptance limits and correction passes, each bounding display - set of the supply:
// the "In" pair for the calibration engine, the "Out" pair for the verification and the
// colouring of stored tests.
struct AcceptanceLimits {
    float VLimitInUp = 0.12f;     // V
    float VLimitInDn = -0.05f;    // V
    float VLimitOutUp = 0.2f;     // V
    float VLimitOutDn = -0.1f;    // V
    float CLimitInUp = 0.012f;    // A
    float CLimitInDn = -0.005f;   // A
    float CLimitOutUp = 0.02f;    // A
    float CLimitOutDn = -0.01f;   // A
    std::int16_t CalibrCycle = 3; // correction passes per calibration point
};

// What reading "Calibration.ini" gave: the limits (the defaults where the file says nothing)
// or, when a value does not fit its variable or the file cannot be read, the message that ends
// start-up.
struct IniOutcome {
    AcceptanceLimits limits;
    std::optional<QString> error; // names the file and the item; start-up ends with it
};

// Reads the file's bytes item by item: an item is the text up to the next comma or line end,
// leading blanks skipped; an item in double quotes is taken without them and may hold commas.
// The key is the item's first 12 characters without surrounding blanks, compared exactly with
// the nine keys; the value is the leading number of the item from its 15th character (no number
// gives 0). A limit takes it in single precision, Calibr_Cycle rounded half to even; a later
// item overrides an earlier one. Bytes are characters one to one (the file is ANSI text).
IniOutcome readCalibrationIni(const QByteArray& bytes);

// The file at `path`: the defaults when it does not exist, an error when it cannot be read.
IniOutcome readCalibrationIniFile(const QString& path);

} // namespace calibration_wizard
