#pragma once

#include <QString>

namespace calibration_wizard {

// The header boxes TxtH(0) to TxtH(4).
enum HeaderBox : int {
    kClientModelBox = 0,
    kEquipmentBox = 1,
    kAmbientBox = 2,
    kTesterBox = 3,
    kSerialBox = 4,
};
inline constexpr int kHeaderBoxes = 5;

inline constexpr char kNoClientModel[] = "0000";

// What the ambient-temperature box keeps of a text: the whole number at or below its leading
// number ("23.7" -> "23", "-2.5" -> "-3", "" -> "0"). A number too large for a double counts as
// no number.
QString ambientWholeDegrees(const QString& text);

} // namespace calibration_wizard
