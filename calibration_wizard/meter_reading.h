#pragma once

#include <QByteArray>

#include <optional>

namespace calibration_wizard {

// The number a meter read holds as a whole: surrounding blanks and line ends removed, what is
// left must be a sign, digits with at most one ".", and an optional exponent, and fit a single
// precision value. "inf", "nan", hexadecimal forms, anything around the number and overflow
// are no number, although the library's conversions would take some of them.
std::optional<double> meterNumber(const QByteArray& read);

// The result of a meter query after one more read (the result starts at -1): nothing left
// after the blanks gives -1, a number its absolute value, anything else the previous result.
float nextMeterResult(float previous, const QByteArray& read);

// A query reads again while its result is not above 0 (and the step is not stopped).
inline bool meterResultFinal(float result) {
    return result > 0;
}

inline constexpr float kNoMeterReading = -1.0f;

} // namespace calibration_wizard
