#pragma once

#include "protocol/result.h"

#include <string>
#include <string_view>

namespace protocol {

// ProgramStepRecord: one step of the supply's Internal Timed Program, 10 characters on the wire
// (volts x 10 in 3 digits, amperes x 100 in 3, minutes in 2, seconds in 2).
struct ProgramStepRecord {
    int voltsTimes10 = 0; // 0-999
    int ampsTimes100 = 0; // 0-999
    int minutes = 0;      // 0-99
    int seconds = 0;      // 0-59
    bool operator==(const ProgramStepRecord&) const = default;
};

// PresetRecord: one preset memory, 6 characters (volts x 10 in 3 digits, amperes x 100 in 3).
struct PresetRecord {
    int voltsTimes10 = 0; // 0-999
    int ampsTimes100 = 0; // 0-999
    bool operator==(const PresetRecord&) const = default;
};

inline constexpr std::size_t kProgramStepRecordLength = 10;
inline constexpr std::size_t kPresetRecordLength = 6;

// The record's characters; refused when a field is out of its range.
Result<std::string> encodeStep(const ProgramStepRecord& step);
Result<std::string> encodePreset(const PresetRecord& preset);

// A record read from a reply. A field that is missing or does not form a number reads as 0,
// as the program grids take it.
ProgramStepRecord decodeStep(std::string_view record);
PresetRecord decodePreset(std::string_view record);

} // namespace protocol
