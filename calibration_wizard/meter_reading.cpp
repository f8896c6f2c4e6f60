#include "calibration_wizard/meter_reading.h"

#include "platform/number_text.h"

#include <QString>

#include <cmath>
#include <limits>

namespace calibration_wizard {

namespace {

bool blankOrLineEnd(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

QByteArray trimmed(const QByteArray& read) {
    qsizetype first = 0;
    qsizetype last = read.size();
    while (first < last && blankOrLineEnd(read[first]))
        ++first;
    while (last > first && blankOrLineEnd(read[last - 1]))
        --last;
    return read.mid(first, last - first);
}

} // namespace

std::optional<double> meterNumber(const QByteArray& read) {
    const QByteArray text = trimmed(read);
    if (text.isEmpty())
        return std::nullopt;
    // The number rule trims white space of its own; anything it would trim beyond blanks and
    // line ends (a form feed, a no-break space) is not part of a meter line.
    const QString latin = QString::fromLatin1(text);
    if (latin.front().isSpace() || latin.back().isSpace())
        return std::nullopt;
    double value = 0;
    if (!platform::parseNumber(latin, &value) || !std::isfinite(value) ||
        std::fabs(value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return value;
}

float nextMeterResult(float previous, const QByteArray& read) {
    if (trimmed(read).isEmpty())
        return kNoMeterReading;
    if (const auto value = meterNumber(read))
        return static_cast<float>(std::fabs(*value));
    return previous;
}

float MeterReads::take(const QByteArray& read) {
    QByteArray own = read;
    if (replyOpen_) {
        const qsizetype end = read.indexOf('\n');
        if (end < 0) {
            // All of it continues the reply of an earlier read.
            result_ = kNoMeterReading;
            return result_;
        }
        own = read.mid(end + 1);
        replyOpen_ = false;
    }
    result_ = nextMeterResult(result_, own);
    // A reply whose characters reach the end of this read goes on in the next one.
    qsizetype last = own.size();
    while (last > 0 && blankOrLineEnd(own[last - 1]) && own[last - 1] != '\n')
        --last;
    replyOpen_ = last > 0 && own[last - 1] != '\n';
    return result_;
}

} // namespace calibration_wizard
