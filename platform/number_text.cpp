/*
 * Converts numbers to text and back by way of decimal digit strings, so that formatting rounds the
 * digits a reader sees and not the binary fraction behind them. Outgoing values go through
 * std::to_chars into a Digits, which splitFixed lays out positionally for roundFixed,
 * plainFromDigits and significantText. Incoming text goes through scanNumber, whose ASCII copy
 * scannedValue hands to std::from_chars. NaN and infinities must be turned aside before a Digits
 * is made, since only finite values have digits. No state is kept between calls.
 */
#include "platform/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

namespace platform {
namespace {

// A finite value as decimal digits: value = (negative ? -1 : 1) * d1.d2d3... * 10^exponent.
// No digits means zero. std::to_chars and std::from_chars are used because they never look at
// the locale.
struct Digits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// Splits to_chars' scientific output ("-1.2345e+02") into digits and exponent.
Digits fromScientific(const char* first, const char* last) {
    Digits d;
    const char* p = first;
    if (p != last && *p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p != last && *p != 'e'; ++p) {
        if (*p != '.')
            d.digits.push_back(*p);
    }
    // from_chars takes a leading "-" but not a "+", so the plus is stepped over: "e+02" gives 2.
    if (p != last)
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), last, d.exponent);
    // Trailing zeros carry no value: "1.500e+00" leaves "15". A zero loses its only digits here
    // and so gets the empty form the callers test for; a negative zero still has its sign flag
    // set.
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.exponent = 0;
    return d;
}

// Without a precision to_chars writes the fewest digits that read back to the same value of type
// Real. A float must therefore arrive as a float: 3.3f gives "33", but widened to double it would
// give a long tail of digits.
template <typename Real> Digits shortestDigits(Real value) {
    std::array<char, 64> buf{};
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
    return fromScientific(buf.data(), res.ptr);
}

// count must be at least 1: the precision passed on counts only the digits after the point, one
// fewer than the significant ones.
Digits significantDigits(double value, int count) {
    std::array<char, 64> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                   std::chars_format::scientific, count - 1);
    return fromScientific(buf.data(), res.ptr);
}

// The integer and fraction digits of d in positional notation ("0" and "" for zero).
void splitFixed(const Digits& d, std::string* intPart, std::string* fracPart) {
    intPart->clear();
    fracPart->clear();
    if (d.digits.empty()) {
        *intPart = "0";
        return;
    }
    if (d.exponent >= 0) {
        // Exponent 2 means three integer digits: "12345" splits into "123" and "45", and "5" is
        // padded to "500". With a negative exponent the zeros go into the fraction: "5" with -3
        // gives "0" and "005".
        const auto intLen = static_cast<std::size_t>(d.exponent) + 1;
        *intPart = d.digits.substr(0, std::min(intLen, d.digits.size()));
        intPart->resize(intLen, '0');
        if (d.digits.size() > intLen)
            *fracPart = d.digits.substr(intLen);
    } else {
        *intPart = "0";
        *fracPart = std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    }
}

QString nonFiniteText(double value) {
    // NaN goes first because it compares false with everything and would otherwise come out as
    // "Infinity".
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
}

// Plain positional text without trailing zeros for ordinary magnitudes, "1.5E+20" otherwise.
QString plainFromDigits(const Digits& d) {
    // Tested before the sign is written, so a negative zero gives "0".
    if (d.digits.empty())
        return QStringLiteral("0");
    std::string out = d.negative ? "-" : "";
    if (d.exponent >= -5 && d.exponent < 15) {
        std::string intPart, fracPart;
        splitFixed(d, &intPart, &fracPart);
        out += intPart;
        if (!fracPart.empty())
            out += "." + fracPart;
    } else {
        out += d.digits.substr(0, 1);
        if (d.digits.size() > 1)
            out += "." + d.digits.substr(1);
        out += d.exponent < 0 ? "E-" : "E+";
        out += std::to_string(std::abs(d.exponent));
    }
    return QString::fromLatin1(out);
}

// Rounds the decimal digits to `decimals` places, halves away from zero, and writes them with at
// least minIntDigits integer digits (0 leaves out a zero integer part, as ".5").
std::string roundFixed(const Digits& d, int decimals, int minIntDigits) {
    std::string intPart, fracPart;
    splitFixed(d, &intPart, &fracPart);
    const auto places = static_cast<std::size_t>(std::max(decimals, 0));
    bool roundUp = false;
    if (fracPart.size() > places) {
        // The first dropped digit alone decides, as a half goes up whatever follows it. The sign
        // is held apart, so up means away from zero: 1.005 to two places has "005" as its
        // fraction, and the last 5 turns "1.00" into "1.01".
        roundUp = fracPart[places] >= '5';
        fracPart.resize(places);
    }
    fracPart.resize(places, '0');
    // Both parts are joined so that a carry can cross the point: 9.995 to two places becomes
    // "999", then "1000", and is split again into "10" and "00".
    std::string all = intPart + fracPart;
    if (roundUp) {
        auto i = all.size();
        while (i > 0) {
            --i;
            if (all[i] == '9') {
                all[i] = '0';
            } else {
                ++all[i];
                break;
            }
            // Reached only after a 9 has turned into 0, so at the first digit the carry has
            // nowhere left to go and needs a new leading 1.
            if (i == 0)
                all.insert(all.begin(), '1');
        }
    }
    // Split by counting from the end, because a carry may have made the text one digit longer.
    intPart = all.substr(0, all.size() - places);
    fracPart = all.substr(all.size() - places);
    // An integer part of zeros only is erased whole: find_first_not_of then gives npos, which min
    // cuts down to the length. The padding below puts back as many zeros as minIntDigits asks for.
    intPart.erase(0, std::min(intPart.find_first_not_of('0'), intPart.size()));
    if (intPart.size() < static_cast<std::size_t>(minIntDigits))
        intPart.insert(0, static_cast<std::size_t>(minIntDigits) - intPart.size(), '0');
    // Judged on the rounded digits, so -0.004 to two places gives "0.00" and not "-0.00".
    const bool nonZero = all.find_first_not_of('0') != std::string::npos;
    std::string out = d.negative && nonZero ? "-" : "";
    out += intPart;
    if (places > 0)
        out += "." + fracPart;
    return out;
}

QString formatDigits(const Digits& d, const QString& pattern) {
    const auto isPlace = [](QChar c) { return c == u'0' || c == u'.'; };
    const auto start = std::find_if(pattern.begin(), pattern.end(), isPlace) - pattern.begin();
    // A pattern without any place, the empty one included, gives the plain text of the number
    // alone.
    if (start == pattern.size())
        return plainFromDigits(d);
    auto end = start;
    while (end < pattern.size() && isPlace(pattern[end]))
        ++end;
    const QString places = pattern.mid(start, end - start);
    const auto point = places.indexOf(u'.');
    const int intDigits = point < 0 ? int(places.size()) : int(point);
    // Points after the first belong to the run but are not digit places, so they are taken off the
    // count. For "0.00" this is 2 - 1 + 1 = 2 decimals.
    const int decimals =
        point < 0 ? 0 : int(places.size() - point - 1) - int(places.count(u'.')) + 1;
    return pattern.left(start) + QString::fromLatin1(roundFixed(d, decimals, intDigits)) +
           pattern.mid(end);
}

// Scans a number at text[pos]: sign, digits with one ".", optional exponent. Returns the
// characters consumed (0 when no digit was found) and the number as an ASCII text that
// from_chars reads, plus its decimal magnitude for overflow handling.
struct Scan {
    qsizetype length = 0;
    std::string ascii;
    bool negative = false;
    long magnitude = 0; // position of the first significant digit, 10^magnitude
    bool significant = false;
};

Scan scanNumber(QStringView text, qsizetype pos) {
    Scan s;
    qsizetype i = pos;
    // Past the end this gives a null character, which matches none of the tests below, so every
    // loop stops there without a bounds check of its own.
    const auto at = [&](qsizetype k) { return k < text.size() ? text[k] : QChar(); };
    if (at(i) == u'+' || at(i) == u'-') {
        s.negative = at(i) == u'-';
        ++i;
    }
    std::string mantissa;
    long intDigits = 0, leadingFracZeros = 0;
    bool digits = false, point = false;
    for (;; ++i) {
        const QChar c = at(i);
        if (c >= u'0' && c <= u'9') {
            digits = true;
            mantissa.push_back(char(c.unicode()));
            // Leading zeros do not count towards the magnitude: "007" has one integer digit, "100"
            // has three, and "0.05" has one leading fraction zero.
            if (!point && (c != u'0' || s.significant)) {
                ++intDigits;
                s.significant = true;
            } else if (point && !s.significant) {
                if (c == u'0')
                    ++leadingFracZeros;
                else
                    s.significant = true;
            }
        } else if (c == u'.' && !point) {
            point = true;
            mantissa.push_back('.');
        } else {
            break;
        }
    }
    // A sign or a point without any digit is no number, and the default Scan reports it with
    // length 0.
    if (!digits)
        return {};
    long exponent = 0;
    // An "e" belongs to the number only when a digit follows it, perhaps after a sign. Otherwise i
    // stays in front of it: "5em" is read as 5 with length 1.
    if (at(i) == u'e' || at(i) == u'E') {
        qsizetype k = i + 1;
        bool expNegative = false;
        if (at(k) == u'+' || at(k) == u'-') {
            expNegative = at(k) == u'-';
            ++k;
        }
        if (at(k) >= u'0' && at(k) <= u'9') {
            // The cap keeps a long run of exponent digits from overflowing the long, while staying
            // far outside the range of a double.
            for (; at(k) >= u'0' && at(k) <= u'9'; ++k)
                exponent = std::min(exponent * 10 + (at(k).unicode() - u'0'), 100000L);
            if (expNegative)
                exponent = -exponent;
            i = k;
        }
    }
    s.length = i - pos;
    // A leading "+" is left out because from_chars would reject it.
    s.ascii = (s.negative ? "-" : "") + mantissa + "e" + std::to_string(exponent);
    // "123e2" gives 3 + 2 = 5 and "0.001" gives -2; scannedValue needs only the sign of this.
    s.magnitude = (intDigits > 0 ? intDigits : -leadingFracZeros) + exponent;
    return s;
}

double scannedValue(const Scan& s) {
    double value = 0;
    const auto res = std::from_chars(s.ascii.data(), s.ascii.data() + s.ascii.size(), value);
    // from_chars reports too large and too small with the same error and leaves value alone, so
    // the magnitude tells them apart: "1e400" has 401 and gives infinity, "1e-400" has -399 and
    // gives 0.
    if (res.ec == std::errc::result_out_of_range) {
        const double big =
            s.significant && s.magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return s.negative ? -big : big;
    }
    return value;
}

} // namespace

double leadingNumber(QStringView text) {
    qsizetype pos = 0;
    while (pos < text.size() && (text[pos] == u' ' || text[pos] == u'\t'))
        ++pos;
    const Scan s = scanNumber(text, pos);
    return s.length > 0 ? scannedValue(s) : 0.0;
}

bool parseNumber(QStringView text, double* value) {
    const QStringView t = text.trimmed();
    const Scan s = scanNumber(t, 0);
    // The scan must reach the end of the trimmed text, so "12 V" fails after two characters.
    // *value is left untouched on failure.
    if (s.length == 0 || s.length != t.size())
        return false;
    *value = scannedValue(s);
    return true;
}

QString formatNumber(double value, const QString& pattern) {
    if (!std::isfinite(value))
        return nonFiniteText(value);
    return formatDigits(shortestDigits(value), pattern);
}

QString formatSingle(float value, const QString& pattern) {
    if (!std::isfinite(value))
        return nonFiniteText(value);
    // The value stays a float up to here. Widened to double, 1.005f would be 1.00499999..., and
    // "0.00" would give "1.00".
    return formatDigits(shortestDigits(value), pattern);
}

double roundHalfEven(double value) {
    const double r = std::round(value);
    // Only an exact half needs the second rounding: 2.5 / 2 = 1.25 rounds to 1 and gives 2, 3.5 /
    // 2 = 1.75 rounds to 2 and gives 4. NaN and infinities fail the comparison and pass through
    // std::round unchanged.
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return r;
}

double roundHalfAway(double value, int decimals) {
    if (!std::isfinite(value))
        return value;
    // Rounds on the text and reads the result back, so it agrees with formatNumber. Decimals below
    // 0 count as 0, above 15 as 15.
    const std::string text = roundFixed(shortestDigits(value), std::clamp(decimals, 0, 15), 1);
    double out = 0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

std::int32_t roundToInt32(double value) {
    return clampToInt<std::int32_t>(roundHalfEven(value));
}

std::int16_t roundToInt16(double value) {
    // Rounding comes before clamping, so 32767.5 first becomes 32768 and is then held at 32767.
    return clampToInt<std::int16_t>(roundHalfEven(value));
}

QString shortestText(float value) {
    if (!std::isfinite(value))
        return nonFiniteText(value);
    return plainFromDigits(shortestDigits(value));
}

QString plainText(double value) {
    if (!std::isfinite(value))
        return nonFiniteText(value);
    // Fifteen digits hide the binary noise of a double: 0.30000000000000004 rounds to
    // 0.300000000000000, whose zeros are then stripped.
    return plainFromDigits(significantDigits(value, 15));
}

QString significantText(double value, int digits) {
    if (!std::isfinite(value))
        return nonFiniteText(value);
    // Digits dropped before the point come back as zeros from splitFixed: 1234.5 with 2 digits
    // keeps "12" and is written "1200".
    const Digits d = significantDigits(value, std::clamp(digits, 1, 17));
    if (d.digits.empty())
        return QStringLiteral("0");
    std::string intPart, fracPart;
    splitFixed(d, &intPart, &fracPart);
    std::string out = d.negative ? "-" : "";
    out += intPart;
    if (!fracPart.empty())
        out += "." + fracPart;
    return QString::fromLatin1(out);
}

} // namespace platform
