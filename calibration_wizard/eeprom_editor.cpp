/*
 * Carries EEPROM bytes between a recordset and the device protocol. An accepted dump is spread
 * over the records, the calibration rows can be set to zero, and a typed row or the current record
 * becomes either a write request or a refusal with a message. Records are matched by the row
 * number stored in them, not by their position. Both bulk operations save through saveBytes and
 * move the recordset's cursor; both request builders pass their bytes through seepOf, which checks
 * them.
 */
#include "calibration_wizard/eeprom_editor.h"

#include "calibration_wizard/eeprom_codecs.h"
#include "platform/number_text.h"
#include "protocol/device_hex.h"
#include "protocol/eeprom.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace calibration_wizard {

namespace {

constexpr int kDumpRecordLength = protocol::kRowTextLength + 1; // a row and its separator
// Rows 58 to 149 enclose the voltage and current tables of models 0 to 2, which lie between rows
// 58 and 141.
constexpr int kFirstClearedRow = 58;
constexpr int kLastClearedRow = 149;
constexpr int kNudgeSignBit = 128;
constexpr int kNudgeLargestMagnitude = 127;
constexpr int kLargestByte = 255;

// Index 0 is the row number column and 1 to 4 are the byte columns, hence the shift by one against
// the zero-based byte arrays.
QString fieldName(int index) {
    return QString::fromLatin1(kTb1Fields[static_cast<std::size_t>(index)]);
}

std::optional<int> recordRow(const platform::db::Recordset& image) {
    const QVariant add = image.value(fieldName(0));
    if (add.isNull())
        return std::nullopt;
    bool ok = false;
    const int row = add.toInt(&ok);
    return ok ? std::optional<int>(row) : std::nullopt;
}

// Opens the current record, sets each byte field to its new text where it holds another, and
// saves it.
bool saveBytes(platform::db::Recordset& image, const std::array<QString, 4>& bytes,
               platform::db::Error* error) {
    image.edit();
    for (int j = 1; j <= protocol::kBytesPerRow; ++j) {
        const QString& text = bytes[static_cast<std::size_t>(j - 1)];
        if (platform::db::textOf(image.value(fieldName(j))) != text)
            image.setValue(fieldName(j), text);
    }
    platform::db::Error dbError;
    if (image.update(&dbError))
        return true;
    // The pending edit is dropped so that the record is not left open when the caller moves on to
    // the next.
    image.cancelUpdate();
    if (error)
        *error = dbError;
    return false;
}

std::optional<QString> byteTextRefusal(const QString& padded, const QString& box) {
    const std::string latin = padded.toLatin1().toStdString();
    // The round trip catches characters outside Latin-1: toLatin1 may replace them with "?", which
    // is itself a valid DeviceHex digit and would pass the last test.
    if (padded.size() == 2 && QString::fromLatin1(latin) == padded &&
        protocol::DeviceHex::isValid(latin))
        return std::nullopt;
    return QStringLiteral("%1 \"%2\" is not a byte: two characters of 0-9 : ; < = > ?.")
        .arg(box, padded);
}

// The first bad byte ends the check, and its box, ED1 to ED4, is named in the message.
std::variant<protocol::Request, RowRefusal> seepOf(int row, const std::array<QString, 4>& bytes,
                                                   const QString& rowName) {
    QString text;
    for (int j = 0; j < protocol::kBytesPerRow; ++j) {
        const QString padded = padByteText(bytes[static_cast<std::size_t>(j)]);
        if (auto refusal = byteTextRefusal(padded, QStringLiteral("ED%1").arg(j + 1)))
            return RowRefusal{QStringLiteral("%1 cannot be written: %2").arg(rowName, *refusal)};
        text += padded;
    }
    // The request applies its own rules as well; its refusal is passed on with the row's name in
    // front.
    auto request = protocol::Request::seep(row, text.toLatin1().toStdString());
    if (!request)
        return RowRefusal{QStringLiteral("%1 cannot be written: %2")
                              .arg(rowName, QString::fromStdString(request.refusal().message))};
    return *request;
}

} // namespace

bool eepromDumpAccepted(std::string_view reply) {
    return protocol::parseEepromDump(reply).has_value();
}

bool loadEepromDumpInto(platform::db::Recordset& image, std::string_view dump,
                        platform::db::Error* error) {
    // A rejected dump returns false with error untouched and no record changed, so a caller cannot
    // rely on error alone to explain the failure.
    if (!eepromDumpAccepted(dump))
        return false;
    bool saved = true;
    for (image.moveFirst(); !image.eof(); image.moveNext()) {
        const std::optional<int> row = recordRow(image);
        // Records without a usable row number are passed over without counting as failures; the
        // range test also keeps the offset below inside the dump.
        if (!row || *row < 0 || *row >= protocol::kEepromRowCount)
            continue;
        const std::string_view rowText = dump.substr(
            static_cast<std::size_t>(*row * kDumpRecordLength), protocol::kRowTextLength);
        std::array<QString, 4> bytes;
        for (int j = 0; j < protocol::kBytesPerRow; ++j)
            bytes[static_cast<std::size_t>(j)] =
                QString::fromLatin1(rowText.substr(static_cast<std::size_t>(2 * j), 2));
        // One failed record does not stop the others, and error ends up holding the last failure.
        // A sharing error does end the loop, but only if the caller passed an error object to
        // recognise it by.
        if (!saveBytes(image, bytes, error)) {
            saved = false;
            if (error && error->fromSharing())
                break;
        }
    }
    if (image.recordCount() > 0)
        image.moveFirst();
    return saved;
}

bool clearCalibrationRegion(platform::db::Recordset& image, int from, platform::db::Error* error) {
    // The start is a record position counted from 0, whereas the row test below uses stored row
    // numbers. A position outside the recordset means there is nothing to clear and counts as
    // success.
    if (from < 0 || from >= image.recordCount())
        return true;
    bool saved = true;
    const std::array<QString, 4> zeros = {QStringLiteral("00"), QStringLiteral("00"),
                                          QStringLiteral("00"), QStringLiteral("00")};
    for (image.move(from); !image.eof(); image.moveNext()) {
        const std::optional<int> row = recordRow(image);
        if (!row || *row < kFirstClearedRow || *row > kLastClearedRow)
            continue;
        if (!saveBytes(image, zeros, error)) {
            saved = false;
            if (error && error->fromSharing())
                break;
        }
    }
    // The cursor is not put back, unlike after loading a dump: it stands past the last record, or
    // on the one whose sharing error ended the loop.
    return saved;
}

// A lone digit becomes the low nibble, "7" giving "07", whereas DigitsToValue would read it as
// 112. A lone ":" to "?" stays as it is and is later refused for its length.
QString padByteText(const QString& text) {
    if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9')
        return QStringLiteral("0") + text;
    return text;
}

std::optional<int> rowNumberOf(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The bound keeps the rounded value well inside int. Fractions are accepted and rounded half
    // to even, so "58.5" means row 58 and "59.5" row 60.
    if (!ok || !std::isfinite(value) || std::abs(value) > double(INT_MAX) / 2)
        return std::nullopt;
    return platform::roundHalfEvenInt(value);
}

std::variant<protocol::Request, RowRefusal>
singleRowRequest(const QString& rowText, const std::array<QString, 4>& byteTexts) {
    const std::optional<int> row = rowNumberOf(rowText);
    // Protected rows are tested first so that they get their own message instead of the one for
    // rows that do not exist.
    if (row && protocol::ProtectedRows.contains(*row))
        return RowRefusal{QString::fromLatin1(kProtectedRowMessage)};
    if (!row || *row < 0 || *row >= protocol::kEepromRowCount)
        return RowRefusal{QStringLiteral("Address Add \"%1\" is no row: rows 0~7 and 58~159 can "
                                         "be written !")
                              .arg(rowText)};
    return seepOf(*row, byteTexts, QStringLiteral("Row %1").arg(*row));
}

std::variant<protocol::Request, RowRefusal> recordRequest(const platform::db::Recordset& image) {
    const std::optional<int> row = recordRow(image);
    // When the row number is unusable, the field's raw text stands in, so the refusal can still
    // name the record.
    const QString name = QStringLiteral("Row %1").arg(
        row ? QString::number(*row) : platform::db::textOf(image.value(fieldName(0))));
    if (!row)
        return RowRefusal{QStringLiteral("%1 cannot be written: it has no row number.").arg(name)};
    std::array<QString, 4> bytes;
    for (int j = 1; j <= protocol::kBytesPerRow; ++j)
        bytes[static_cast<std::size_t>(j - 1)] = platform::db::textOf(image.value(fieldName(j)));
    return seepOf(*row, bytes, name);
}

// Moves a sign-and-magnitude byte by signed steps and carries it across zero. From "00", a step of
// -1 gives 128 + 1 = 129, text "81".
QString nudgeByte(const QString& byteText, int step) {
    const int s = std::clamp(step, -kLargestNudgeStep, kLargestNudgeStep);
    const int v = DigitsToValue(byteText).toInt();
    int m = 0;
    if (v < kNudgeSignBit) {
        // On the positive side the magnitude stops at 127; one more step would set the sign bit
        // and flip the correction to negative.
        m = v + s;
        if (m < 0)
            m = kNudgeSignBit - m;
        else if (m > kNudgeLargestMagnitude)
            m = kNudgeLargestMagnitude;
    } else {
        // On the negative side a larger byte means a lower value, so the step is subtracted. From
        // "80", a step of +1 gives 127, which is below 128 and becomes 128 - 127 = 1, text "01".
        m = v - s;
        if (m < kNudgeSignBit)
            m = kNudgeSignBit - m;
    }
    return ByteToDigits(std::min(m, kLargestByte));
}

} // namespace calibration_wizard
