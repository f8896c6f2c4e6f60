/*
 * Writes the lines of the tab-separated exchange files, converts values to and from thousandths,
 * and splits such a file back into records. The writer collects encoded bytes in memory; the
 * reader decodes the whole file once and then moves a position and a line counter forward through
 * the text. Each call to next() consumes one record with its delimiter, so the following call
 * starts right at the next record.
 */
#include "table_store/xls_file.h"

#include "platform/number_text.h"
#include "table_store/cp1252.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace table_store::xls {

namespace {

constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';
constexpr char16_t kQuote = u'"';
constexpr char16_t kComma = u',';
constexpr char16_t kBlank = u' ';
constexpr int kProgramDigits = 15; // significant digits of a program page's number
constexpr int kSampleDigits = 7;   // of a log sample's
constexpr double kMilli = 1000;

// A finite value rounded to `significant` digits, written positionally.
QString positionalText(double value, int significant) {
    return platform::significantText(value, significant);
}

bool isLineEnd(QChar c) {
    return c == kCr || c == kLf;
}

} // namespace

// Separators go between the fields, so an empty list gives an empty line. A TAB inside a field
// would read as one more separator.
void XlsWriter::line(const QStringList& fields) {
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            bytes_ += '\t';
        appendCp1252(bytes_, fields[i]);
    }
    bytes_ += "\r\n";
}

void XlsWriter::line(const QString& text) {
    appendCp1252(bytes_, text);
    bytes_ += "\r\n";
}

QStringList addressLine(const QString& address, const QString& location,
                        const QString& description) {
    return {QStringLiteral("Address:") + address, QStringLiteral("Location:") + location,
            QStringLiteral("Description:") + description};
}

QStringList logTitleLine() {
    return {QStringLiteral("Time(S)"), QStringLiteral("Voltage(mV)"),
            QStringLiteral("Current(mA)")};
}

QString logTypeLine() {
    return QStringLiteral("Type:LOG");
}

// Rounding to 15 digits removes the noise of the binary product: 0.07 * 1000 is 70.00000000000001
// as a double and comes out as "70". A product that overflows gives nothing.
std::optional<QString> milliTextOfCell(const QString& cell) {
    double value = 0;
    if (!platform::parseNumber(cell, &value))
        return std::nullopt;
    const double milli = value * kMilli;
    if (!std::isfinite(milli))
        return std::nullopt;
    return positionalText(milli, kProgramDigits);
}

std::optional<QString> milliTextOfSample(float sample) {
    // The product is kept in single precision, so a large finite sample can overflow to infinity
    // here, which the next test catches.
    const float milli = sample * float(kMilli);
    if (!std::isfinite(milli))
        return std::nullopt;
    return positionalText(milli, kSampleDigits);
}

std::optional<float> sampleOfMilliText(QStringView field) {
    double value = 0;
    if (!platform::parseNumber(field, &value))
        return std::nullopt;
    const double sample = value / kMilli;
    // Written as a negated <= so that NaN is refused as well as a value too large for float; the
    // test must come before the narrowing cast.
    if (!(std::abs(sample) <= double(std::numeric_limits<float>::max())))
        return std::nullopt;
    return float(sample);
}

XlsRecordReader::XlsRecordReader(const QByteArray& fileBytes) : text_(fromCp1252(fileBytes)) {}

// Must be called with pos_ on a CR or LF. A CR LF pair moves two characters on but counts as one
// line.
void XlsRecordReader::skipLineEnd() {
    if (text_[pos_] == kCr && pos_ + 1 < text_.size() && text_[pos_ + 1] == kLf)
        ++pos_;
    ++pos_;
    ++line_;
}

// After a record: its comma or line end is consumed; the end of the file ends it too.
void XlsRecordReader::skipToDelimiter() {
    while (pos_ < text_.size() && text_[pos_] != kComma && !isLineEnd(text_[pos_]))
        ++pos_;
    if (pos_ >= text_.size())
        return;
    if (text_[pos_] == kComma)
        ++pos_;
    else
        skipLineEnd();
}

std::optional<XlsRecord> XlsRecordReader::next() {
    const qsizetype size = text_.size();
    if (pos_ >= size)
        return std::nullopt;
    // Taken before the blanks are skipped, so an indented "Address:" line still counts as starting
    // its line.
    const bool lineStart = pos_ == 0 || isLineEnd(text_[pos_ - 1]);
    while (pos_ < size && text_[pos_] == kBlank)
        ++pos_;
    // The line number is stored now because line_ moves on while the record is read. If only
    // blanks were left, the result is one last empty record.
    XlsRecord record{{}, line_};
    if (pos_ < size && text_[pos_] == kQuote) {
        // For "a,b"x,c the record is a,b without its quotes; the x and the comma after it are
        // passed over, and the next call returns c.
        const qsizetype close = text_.indexOf(kQuote, pos_ + 1);
        const qsizetype end = close < 0 ? size : close;
        record.text = text_.mid(pos_ + 1, end - pos_ - 1);
        // Line ends inside the quotes still count as lines.
        for (qsizetype i = pos_ + 1; i < end; ++i) {
            // A CR LF pair is counted at its LF, a CR on its own where it stands, including one
            // right before the closing quote.
            if (text_[i] == kLf || (text_[i] == kCr && (i + 1 >= end || text_[i + 1] != kLf)))
                ++line_;
        }
        pos_ = close < 0 ? size : close + 1;
        skipToDelimiter();
        return record;
    }
    qsizetype end = pos_;
    while (end < size && !isLineEnd(text_[end]))
        ++end;
    const QStringView restOfLine = QStringView(text_).mid(pos_, end - pos_);
    // A whole-line record needs both the TAB and the start of a line; after a comma, the same text
    // is split at its commas like any other.
    if (lineStart && restOfLine.startsWith(QLatin1String("Address:")) &&
        restOfLine.contains(kTab)) {
        record.text = restOfLine.toString();
        pos_ = end;
    } else {
        const qsizetype comma = restOfLine.indexOf(kComma);
        const qsizetype length = comma < 0 ? restOfLine.size() : comma;
        record.text = restOfLine.left(length).toString();
        pos_ += length;
    }
    // The comma is consumed but not a line end after it, so "a," followed by CR LF gives "a" and
    // then an empty record, while "a," at the end of the file gives just "a".
    if (pos_ < size) {
        if (text_[pos_] == kComma)
            ++pos_;
        else
            skipLineEnd();
    }
    return record;
}

QString lineMessage(int line, const QString& what) {
    return QStringLiteral("Line %1: %2").arg(line).arg(what);
}

} // namespace table_store::xls
