/*
 * Reads calibration limits from text in one forward pass: the bytes are split into items, each
 * item is cut at fixed character positions into a key and a number, and the number is
 * range-checked and stored. A key that does not occur leaves its default in place. The first value
 * that does not fit ends the pass with a message, and by then limits may hold values from earlier
 * items, so callers must look at error first. The file variant only puts the existence and read
 * checks in front of the byte parser.
 */
#include "calibration_wizard/calibration_ini.h"

#include "platform/number_text.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>
#include <vector>

namespace calibration_wizard {

namespace {

constexpr char kFileName[] = "Calibration.ini";
// The longest keys, such as VLimit_OutUp and Calibr_Cycle, fill these 12 characters exactly; a
// longer key could not match.
constexpr qsizetype kKeyWidth = 12;
// Characters 13 and 14 belong to neither part. In "VLimit_InUp = 0.15" they are "=" and a blank,
// and the value starts at "0". "VLimit_InUp=0.15" is ignored, because the "=" falls into the key.
constexpr qsizetype kValueStart = 14; // the 15th character, counted from 0
constexpr qsizetype kShownItemLength = 80;

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Splits the file into items as the sequential input statement reads them.
std::vector<QString> itemsOf(const QByteArray& bytes) {
    std::vector<QString> items;
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    // Steps over one delimiter: a comma, or a line end (CR LF counts as one).
    const auto skipDelimiter = [&] {
        if (i >= n)
            return;
        // Both characters of a CR LF pair are passed together, otherwise the LF would produce an
        // extra empty item.
        if (bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        ++i;
    };
    // Two commas in a row give an empty item, but a delimiter at the very end of the file gives
    // none.
    while (i < n) {
        while (i < n && (bytes[i] == ' ' || bytes[i] == '\t'))
            ++i;
        if (i >= n)
            break;
        if (bytes[i] == '"') {
            // A quoted item runs to its closing quote; what follows it up to the next
            // delimiter is not part of any item.
            const qsizetype start = ++i;
            // Without a closing quote the item takes in the rest of the file, line ends included.
            while (i < n && bytes[i] != '"')
                ++i;
            items.push_back(QString::fromLatin1(bytes.mid(start, i - start)));
            while (i < n && bytes[i] != ',' && !isLineEnd(bytes[i]))
                ++i;
            skipDelimiter();
            continue;
        }
        const qsizetype start = i;
        while (i < n && bytes[i] != ',' && !isLineEnd(bytes[i]))
            ++i;
        items.push_back(QString::fromLatin1(bytes.mid(start, i - start)));
        skipDelimiter();
    }
    return items;
}

// Only spaces go; a tab inside the key field stays and keeps the key from matching.
QString trimBlanks(QString text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

QString overflowMessage(const QString& item) {
    QString shown = item.left(kShownItemLength);
    if (item.size() > kShownItemLength)
        shown += QStringLiteral("...");
    return QStringLiteral("\"%1\": the value of the item \"%2\" is out of range (overflow).")
        .arg(QString::fromLatin1(kFileName), shown);
}

// A limit in single precision; nullopt when the value does not fit.
std::optional<float> asSingle(double value) {
    // The test must come before the cast: converting a double beyond float's range is undefined
    // behaviour.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(value);
}

// Correction passes: rounded half to even into a 16-bit integer; nullopt when it does not fit.
std::optional<std::int16_t> asCycleCount(double value) {
    // Rounding comes before the range test, so 32767.4 is taken as 32767 while 32767.5 becomes
    // 32768 and is refused.
    const double rounded = platform::roundHalfEven(value);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

// Ties a key to a member of AcceptanceLimits, so one loop can serve the float limits; Calibr_Cycle
// stays outside because its type and rounding differ.
struct LimitKey {
    const char* key;
    float AcceptanceLimits::*variable;
};

constexpr LimitKey kLimitKeys[] = {
    {"VLimit_InUp", &AcceptanceLimits::VLimitInUp},
    {"VLimit_InDn", &AcceptanceLimits::VLimitInDn},
    {"VLimit_OutUp", &AcceptanceLimits::VLimitOutUp},
    {"VLimit_OutDn", &AcceptanceLimits::VLimitOutDn},
    {"CLimit_InUp", &AcceptanceLimits::CLimitInUp},
    {"CLimit_InDn", &AcceptanceLimits::CLimitInDn},
    {"CLimit_OutUp", &AcceptanceLimits::CLimitOutUp},
    {"CLimit_OutDn", &AcceptanceLimits::CLimitOutDn},
};
constexpr char kCycleKey[] = "Calibr_Cycle";

} // namespace

IniOutcome readCalibrationIni(const QByteArray& bytes) {
    IniOutcome outcome;
    for (const QString& item : itemsOf(bytes)) {
        const QString key = trimBlanks(item.left(kKeyWidth));
        // A known key with nothing after it sets its limit to 0 instead of keeping the default.
        const double value = platform::leadingNumber(item.mid(kValueStart));
        if (key == QLatin1String(kCycleKey)) {
            const auto cycles = asCycleCount(value);
            if (!cycles) {
                outcome.error = overflowMessage(item);
                return outcome;
            }
            outcome.limits.CalibrCycle = *cycles;
            continue;
        }
        for (const LimitKey& limit : kLimitKeys) {
            if (key != QLatin1String(limit.key))
                continue;
            const auto single = asSingle(value);
            if (!single) {
                outcome.error = overflowMessage(item);
                return outcome;
            }
            outcome.limits.*limit.variable = *single;
        }
    }
    return outcome;
}

IniOutcome readCalibrationIniFile(const QString& path) {
    if (!QFileInfo::exists(path))
        return {};
    QFile file(path);
    QByteArray bytes;
    bool read = file.open(QIODevice::ReadOnly);
    if (read) {
        bytes = file.readAll();
        // readAll has no failure result of its own, so a read that broke off shows only in the
        // file's error state.
        read = file.error() == QFileDevice::NoError;
    }
    if (!read) {
        IniOutcome outcome;
        outcome.error = QStringLiteral("\"%1\" cannot be read: %2")
                            .arg(QString::fromLatin1(kFileName), file.errorString());
        return outcome;
    }
    return readCalibrationIni(bytes);
}

} // namespace calibration_wizard
