#pragma once

#include "protocol/acceptance.h"
#include "protocol/program_records.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace protocol {

// Each parser returns nullopt unless the reply passes the acceptance test (the usual one of the
// reply by default; a call site with its own test passes that). Fields are read at their fixed
// places only; a numeric field that is short or does not form a number is nullopt.

// OkReply: "OK" and CR, the acknowledgement of a set command.
bool isAcknowledged(std::string_view reply, const AcceptanceTest& test = acceptance::kOkReply);

// GmaxReply: rated voltage and current, "OK" at 8. Volts are characters 1-3; amperes are
// characters 4-7 when character 7 is a digit (the four-digit 10 A form "2001000OK"), else
// characters 4-6, where "100" from a supply of 20.0-20.9 V reads 10 A (the 20 V / 10 A model's
// three-digit form "200100,OK").
struct GmaxReply {
    std::optional<int> ratedVoltsTimes10; // characters 1-3
    std::optional<int> ratedAmpsTimes100; // characters 4-6 or 4-7, see above
};
std::optional<GmaxReply> parseGmax(std::string_view reply,
                                   const AcceptanceTest& test = acceptance::kGmax);

// GOVP reply: the number the reply begins with (blanks before it skipped) is the voltage upper
// limit in volts x 10; nullopt when it begins with no digit. "405..." gives 405, that is 40.5 V.
struct GovpReply {
    int limitVoltsTimes10 = 0;
};
std::optional<GovpReply> parseGovp(std::string_view reply);

// GetsReply: the present set values; accepted from 10 characters, nothing after 6 is read.
struct GetsReply {
    std::optional<int> setVoltsTimes10; // characters 1-3
    std::optional<int> setAmpsTimes100; // characters 4-6
};
std::optional<GetsReply> parseGets(std::string_view reply,
                                   const AcceptanceTest& test = acceptance::kGets);

// GetdReply: measured values and regulation mode, "OK" at 11.
struct GetdReply {
    std::optional<int> voltsTimes100; // characters 1-4
    std::optional<int> ampsTimes1000; // characters 5-8
    bool constantCurrent = false;     // character 9 is "0"; any other character: constant voltage
};
std::optional<GetdReply> parseGetd(std::string_view reply,
                                   const AcceptanceTest& test = acceptance::kGetd);

// GpalReply: the supply's whole front panel, "OK" at 70. Displays are digit text decoded from
// their SegmentBytes ("12.34"); a lamp is lit only for the character "0".
struct GpalReply {
    std::string voltDisplay;    // characters 1-8
    std::string currDisplay;    // characters 10-17
    std::string line3Display;   // characters 19-26, meaningful only while the timer is lit
    std::string timerA;         // characters 28-31
    std::string timerB;         // characters 32-35
    bool timerLit = false;      // character 36
    std::string setVoltDisplay; // characters 40-45
    bool ccLamp = false;        // character 46, constant-current lamp
    std::string setCurrDisplay; // characters 49-54
    bool lockLamp = false;      // character 63, remote mode
    bool outputOff = false;     // character 66 is "1"; any other character: output on
};
std::optional<GpalReply> parseGpal(std::string_view reply,
                                   const AcceptanceTest& test = acceptance::kGpal);

// GetpReply: the 20 program steps; exactly 223 characters with "OK" at 221.
inline constexpr int kProgramSteps = 20;
struct GetpReply {
    std::array<ProgramStepRecord, kProgramSteps> steps; // step k at characters 11(k-1)+1..+10
};
std::optional<GetpReply> parseGetp(std::string_view reply,
                                   const AcceptanceTest& test = acceptance::kGetp);

// GetmReply: the 9 presets, "OK" at 64 whatever follows.
inline constexpr int kPresets = 9;
struct GetmReply {
    std::array<PresetRecord, kPresets> presets; // preset k at characters 7(k-1)+1..+6
};
std::optional<GetmReply> parseGetm(std::string_view reply,
                                   const AcceptanceTest& test = acceptance::kGetm);

} // namespace protocol
