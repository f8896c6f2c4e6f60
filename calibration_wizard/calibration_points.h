#pragma once

#include "calibration_wizard/calibration_ini.h"

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

// The calibration tables as the engine walks them, and the arithmetic of one calibration point:
// which cells are calibration points and their texts, the reading of a GETD reply, the
// acceptance test and the corrections. Widget-free; the walks in FrmMain send and wait.
namespace calibration_wizard {

enum class CalTable { Voltage, Current };

constexpr int kCellsPerRow = 4; // the four correction cells of an EEPROM table row

// The rows of a model's table, walked row by row and in each row cell 1 to 4.
struct TableRows {
    int first = 0;
    int last = 0;
    int cellCount() const { return 4 * (last - first + 1); } // the walk's progress steps
};

// nullopt for a model index other than 0, 1, 2.
std::optional<TableRows> tableRows(int model, CalTable table);

// The set value of cell 1-4 of a row by the model's linear rule (V or A).
double cellSetValue(int model, CalTable table, int row, int cell);

// The point text of a cell ("V9.6", "C1.60", model 2's rated-voltage point "V60"), or nullopt
// for a cell the walk skips. Numbers are written with "." whatever the locale.
std::optional<QString> pointText(int model, CalTable table, int row, int cell, float ratedVolt);

struct CalibrationPoint {
    int row = 0;
    int cell = 0;
    QString text;
    bool operator==(const CalibrationPoint&) const = default;
};

// Every calibration point of a table in walk order; empty for an unknown model.
std::vector<CalibrationPoint> calibrationPoints(int model, CalTable table, float ratedVolt);

// The set value of a point text: the number after its first character, a comma read as the
// decimal point; nullopt for a text of one character or less.
std::optional<double> pointSetValue(const QString& pointText);

// What a calibration reading says at a point.
enum class ReadingVerdict {
    Inside,        // display - set lies in the "In" band: the point is accepted
    Outside,       // a reading in the walk's regulation mode outside the band: correct it
    NoReading,     // no reply, no digits where the value stands, or 0 at a point of 1 V / 0.1 A
    WrongMode,     // taken in the other regulation mode than the walk's: no correction may be
                   // computed from it
    ModeUnknown,   // cut before the regulation mode and outside the band: not to be corrected
    OpenTerminals, // current walk, first reading: 0 A with more than 4.5 V on the terminals
};

struct Judgement {
    ReadingVerdict verdict = ReadingVerdict::NoReading;
    double reading = 0; // D: V or A
    float error = 0;    // E = D - S rounded to 2 (V) or 3 (A) decimals
};

// Judges a GETD reply at a point of set value `set`. Voltage: characters 1-4 / 100, the walk in
// constant voltage. Current: the reply needs 8 characters, characters 5-8 / 1000, the walk in
// constant current; `openTerminalTest` adds the test of the point's first reading. Character 9
// gives the regulation mode ("0" constant current); a reply cut before it is accepted only
// inside the band. E is rounded on its decimal value and compared in single precision, as the
// limits are held, so an E on a bound is inside.
Judgement judgeReading(CalTable table, std::string_view reply, double set,
                       const AcceptanceLimits& limits, bool openTerminalTest = false);

bool insideBand(float error, float lower, float upper);

// One correction pass: the new value of the cell from its old value and the reading.
struct CorrectionInput {
    int model = 0;
    double set = 0;       // S
    double reading = 0;   // D
    float error = 0;      // E
    float old = 0;        // the cell as read, V or A
    QString oldText;      // the cell's two DeviceHex characters as read
    bool fine = false;    // "Nicety Cal." checked
    float lowerLimit = 0; // the "In" band's lower bound
    float clamp = 0;      // current: the largest coarse correction, A
};

// Voltage: fine, +0.01 V below the band (+0.02 V when the cell's second character is ">"),
// else -0.01 V; coarse, F (S - D) + Old + 0.02 F rounded to two decimals, F = 1 (models 0, 1) or
// 0.25 (model 2), held within +/-0.67 V.
float voltageCorrection(const CorrectionInput& in);
// Current: fine, +0.001 A below the band (+0.002 A after ">"), else -0.001 A; coarse,
// (F (S - D) + Old rounded to three decimals) + 0.004 F, F = 0.2 (model 0) or 0.5, held within
// +/- the clamp.
float currentCorrection(const CorrectionInput& in);

// The largest coarse current correction of a model: 0.05 A for model 0, 0.067 A for the others.
float currentClamp(int model);

} // namespace calibration_wizard
