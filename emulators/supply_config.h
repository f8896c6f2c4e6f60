#pragma once

#include "emulators/fault_plan.h"

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace emulators {

// A load resistance of infinity is an open circuit; 0 ohms is a short circuit.
inline constexpr double kOpenCircuit = std::numeric_limits<double>::infinity();
// The test bench's current shunt across the terminals: 1 milliohm, so a meter across it reads
// 1 mV per ampere while the supply regulates the current at about 0 V.
inline constexpr double kShuntOhms = 0.001;

// How GMAX writes a rated current of 10 A or more: four digits of hundredths that take the
// separator's place ("2001000OK"), or three digits of tenths before the separator
// ("200100,OK").
enum class TenAmpRating { FourDigits, ThreeDigits };

// A smooth error of the form x + offset + slope * x (offset in volts or amperes, slope as a
// fraction: 0.01 is one per cent).
struct LinearError {
    double offset = 0.0;
    double slope = 0.0;
    double apply(double x) const { return x + offset + slope * x; }
};

// Settings of one supply that can be given at start and changed while it runs; unset fields
// leave the supply as it is.
struct SupplySettings {
    std::optional<double> setVolts;             // V
    std::optional<double> setAmps;              // A
    std::optional<double> uvl;                  // voltage upper limit, V
    std::optional<bool> outputOn;               // at start also the output state at power-on
    std::optional<bool> locked;                 // remote lock lamp
    std::optional<double> loadOhms;             // kOpenCircuit, 0 (short), kShuntOhms or ohms
    std::optional<LinearError> voltOutputError; // error of what it outputs, before the cells
    std::optional<LinearError> ampOutputError;
    std::optional<LinearError> voltReadError; // error of what it reports of its output
    std::optional<LinearError> ampReadError;
    std::optional<double> voltsPerCount; // how far one voltage-cell count moves the output
    std::optional<double> ampsPerCount;
    std::optional<std::string> serialNumber; // at most 16 characters are kept
    // Every cell of the model's voltage table and of its current table set to these counts
    // (-127 to 127), as in a supply that has lost its calibration.
    std::optional<int> voltCellCounts;
    std::optional<int> ampCellCounts;
    std::optional<TenAmpRating> tenAmpRating; // default FourDigits
};

// Parses "v=12.5,i=1.5,uvl=21,out=on,lock=off,load=open|short|shunt|OHMS,verr=OFFSET/SLOPE,
// ierr=..,vread=..,iread=..,vgain=V,igain=A,serial=TEXT,cells=V/I,gmax10=1000|100".
// Throws std::invalid_argument.
SupplySettings parseSupplySettings(std::string_view text);

// One supply of the bus as it starts.
struct SupplyConfig {
    int address = 0;          // 0-31
    double ratedVolts = 20.0; // V, at most 99.9
    double ratedAmps = 10.0;  // A
    SupplySettings settings;
    FaultPlan faults;
};

// Parses "05:60V/3.3A" optionally followed by ",key=value..." settings as above.
// Throws std::invalid_argument.
SupplyConfig parseSupplyConfig(std::string_view notation);

// Parses a bus address text "00" to "31" (one or two decimal digits); nullopt otherwise.
std::optional<int> parseAddress(std::string_view text);

// A decimal number (as the settings write them); nullopt when the text is not one.
std::optional<double> parseNumber(std::string_view text);

} // namespace emulators
