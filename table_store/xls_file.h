#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The ".xls" exchange files: tab-separated text in the Windows-1252 code page, one or more
// blocks of a type line, an address line, a title line and data lines. The writer puts out lines
// and the number forms of the data lines; the reader takes the file apart into the records of
// comma-delimited input, and each user (a page of the single panel, the multi panel's group
// files) decides where its reading stops. Numbers use "." whatever the locale.
namespace table_store::xls {

// The field separator of every line the files hold.
inline constexpr char16_t kTab = u'\t';

// Lines of an exchange file: fields separated by one TAB, every line ended by CR LF, the text
// in the file's code page (a character it cannot hold is written as "?"). Nothing is quoted.
class XlsWriter {
public:
    void line(const QStringList& fields);
    void line(const QString& text);
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// The address line's three fields: "Address:" and the address, "Location:" and the location,
// "Description:" and the description.
QStringList addressLine(const QString& address, const QString& location,
                        const QString& description);
// The title line of a data-log block.
QStringList logTitleLine();
// The type line of a data-log block.
QString logTypeLine();

// A program cell's value (volts or amperes, a decimal number) times 1000 as a decimal number of
// at most 15 significant digits, without exponent or float noise: "12.3" gives "12300", "0.07"
// gives "70", "00.0" gives "0". Nothing when the cell is not a number.
std::optional<QString> milliTextOfCell(const QString& cell);

// A log sample (volts or amperes) times 1000, rounded to single precision, with at most 7
// significant digits, no exponent and no trailing zeros after the point: 12.345 gives "12345",
// -1 (no reading) gives "-1000". Nothing for a sample that is not a finite number.
std::optional<QString> milliTextOfSample(float sample);

// A value field of a data line (millivolts or milliamperes) back in volts or amperes: the whole
// field a decimal number, divided by 1000, within single precision. Nothing otherwise.
std::optional<float> sampleOfMilliText(QStringView field);

// One record of comma-delimited input and the line it starts on (1-based).
struct XlsRecord {
    QString text;
    int line = 0;
};

// Reads a file record by record as comma-delimited input is read: leading blanks are skipped; a
// record that begins with a double quote runs to the next double quote (across line ends, to
// the end of the file when there is none), both quotes dropped, and the rest up to the next
// comma or line end is passed over; any other record ends at a comma or a line end. CR LF, LF
// and CR each end a line. A line that begins with "Address:" and holds a TAB is one record
// whole, so the commas of a location or description stay in it. An empty line is an empty
// record.
class XlsRecordReader {
public:
    explicit XlsRecordReader(const QByteArray& fileBytes);

    // The next record; nothing at the end of the file.
    std::optional<XlsRecord> next();
    // The line the next record starts on.
    int line() const { return line_; }

private:
    void skipLineEnd();
    void skipToDelimiter();

    QString text_;
    qsizetype pos_ = 0;
    int line_ = 1;
};

// A message naming the line of a file, for the OK box of a failed import.
QString lineMessage(int line, const QString& what);

} // namespace table_store::xls
