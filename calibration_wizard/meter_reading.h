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

// The reads of one meter query, judged together. The query writes its line once and reads up
// to four times; a read may take only the start of the meter's reply (the voltage run awaits 14
// of its 17 characters) and a later read the rest, up to the reply's line end. That rest is no
// reading of its own: the characters of a reply that began in an earlier read count nowhere,
// and a read that holds nothing else gives no reading (-1), as an empty one does. So the late
// last digit of a garbled reply ("+1.0X000000E+0", then "1") is not read as 1. What a read
// holds after the line end that closes such a rest is judged as a read of its own.
class MeterReads {
public:
    // Judges one more read; returns the query's result after it (see nextMeterResult).
    float take(const QByteArray& read);
    float result() const { return result_; }

private:
    float result_ = kNoMeterReading;
    bool replyOpen_ = false; // the last read ended inside a reply: its line end is still to come
};

} // namespace calibration_wizard
