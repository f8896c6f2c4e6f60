/*
 * Converts between the slots' sample histories and the text of a group-log file. Writing walks the
 * chosen slots in address order and collects the blocks in one writer, whose bytes are handed out
 * only when every sample could be converted. Reading builds a LoadedGroup record by record, with
 * the latest address line deciding which supply the following records belong to. Both directions
 * report failure through the returned variant, so a caller gets either a whole result or a
 * message.
 */
#include "multi_panel/group_log_file.h"

#include "platform/number_text.h"
#include "shell/m_str.h"
#include "table_store/xls_file.h"
#include "table_store/xls_pages.h"

#include <cmath>
#include <limits>

namespace multi_panel {

namespace xls = table_store::xls;

namespace {

// ASCII digits only; QChar's own isDigit would also accept the digits of other scripts.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

GroupFileFailure failureAt(int line, const QString& what) {
    return {false, xls::lineMessage(line, what)};
}

} // namespace

QString offeredGroupFileName(const QDateTime& now) {
    return QStringLiteral("Now-Group-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss")) +
           QStringLiteral(".xls");
}

std::variant<QByteArray, QString> groupLogFile(const std::array<SupplySlot, kSlots>& supply,
                                               const std::array<bool, kSlots>& chosen,
                                               qint32 interval) {
    xls::XlsWriter writer;
    for (int i = 0; i < kSlots; ++i) {
        if (!chosen[std::size_t(i)])
            continue;
        const SupplySlot& slot = supply[std::size_t(i)];
        writer.line(xls::logTypeLine());
        writer.line(
            xls::addressLine(QString::asprintf("%02d", i), slot.Location, slot.Description));
        writer.line(xls::logTitleLine());
        for (int j = 0; j < kHistoryLength; ++j) {
            const float volts = slot.Samples[0][std::size_t(j)];
            const float amps = slot.Samples[1][std::size_t(j)];
            // An end mark in either series closes the block, so the two columns stay equally long.
            if (volts == kEndOfHistory || amps == kEndOfHistory)
                break;
            // The product is formed in 64 bits, as a long interval times an index could overflow
            // 32. Sample 3 at an interval of 10 has the age 30.
            const QString age = QString::number(qint64(j) * interval);
            // A poll without a valid reply: the age alone, as a number is printed to a file.
            if (volts == kNoReading || amps == kNoReading) {
                writer.line(u' ' + age + u' ');
                continue;
            }
            const auto mV = xls::milliTextOfSample(volts);
            const auto mA = xls::milliTextOfSample(amps);
            // Returning here discards the blocks already collected in the writer.
            if (!mV || !mA)
                return QStringLiteral("Sample %1 of address %2 is not a number.")
                    .arg(j)
                    .arg(i, 2, 10, QLatin1Char('0'));
            writer.line({age, *mV, *mA});
        }
    }
    return writer.bytes();
}

// Uses the same order and the same choice of slots as groupLogFile, so the texts named are those
// the file will hold.
std::vector<xls::FreeText> groupLogFreeTexts(const std::array<SupplySlot, kSlots>& supply,
                                             const std::array<bool, kSlots>& chosen) {
    std::vector<xls::FreeText> texts;
    for (int i = 0; i < kSlots; ++i) {
        if (!chosen[std::size_t(i)])
            continue;
        const SupplySlot& slot = supply[std::size_t(i)];
        const QString supplyName = QString::asprintf("supply %02d", i);
        texts.push_back({QStringLiteral("the location of ") + supplyName, slot.Location});
        texts.push_back({QStringLiteral("the description of ") + supplyName, slot.Description});
    }
    return texts;
}

std::variant<LoadedGroup, GroupFileFailure> parseGroupLogFile(const QByteArray& file) {
    xls::XlsRecordReader reader(file);
    const auto type = reader.next();
    if (!type || type->text != xls::logTypeLine())
        return GroupFileFailure{true, MStr.MsgboxFileLog};
    LoadedGroup group;
    // Points into group.supplies and is set again after each push_back, since growth of the vector
    // can move its elements. It stays null until the first address line.
    LoadedSupply* current = nullptr;
    while (const auto record = reader.next()) {
        const QString& text = record->text;
        if (text.isEmpty())
            continue;
        const QChar first = text.front();
        if (first == u'A') {
            // Only the part before the first tab counts, and of that the last two characters:
            // "Address:05" gives 5.
            const QString field = text.section(u'\t', 0, 0);
            const double address =
                platform::roundHalfEven(platform::leadingNumber(QStringView(field).right(2)));
            // Written as a negated range test so that a NaN fails too.
            if (!(address >= 0 && address < kSlots))
                return failureAt(
                    record->line,
                    QStringLiteral("the address \"%1\" is not a bus address 0 to 31.").arg(field));
            // A repeated address is not merged: it starts another entry with its own samples.
            group.supplies.push_back({int(address), {}, std::nullopt, std::nullopt});
            current = &group.supplies.back();
        } else if (first == u'L') {
            // "Location:" has nine characters, so "Location:Lab" leaves "Lab". Before any address
            // line the record is ignored.
            if (current)
                current->Location = text.size() > 9 ? text.mid(9) : QString();
        } else if (first == u'D') {
            // "Description:" has twelve characters; a record of just that length gives an empty
            // description.
            if (current)
                current->Description = text.size() >= 13 ? text.mid(12) : QString();
        } else if (isDigit(first)) {
            if (!current)
                return failureAt(record->line,
                                 QStringLiteral("a data line comes before any address line."));
            // Tested before the append, so a full history is accepted and only the line after it
            // fails.
            if (current->samples.size() >= std::size_t(kHistoryLength))
                return failureAt(record->line,
                                 QStringLiteral("the block of address %1 holds more than 1801 "
                                                "data lines.")
                                     .arg(current->address, 2, 10, QLatin1Char('0')));
            const auto parsed = xls::parseLogLine(*record);
            if (const auto* failure = std::get_if<QString>(&parsed))
                return GroupFileFailure{false, *failure};
            const xls::LogLine& line = std::get<xls::LogLine>(parsed);
            // One stored sample means that this is the second data line: times 0 and 10 give an
            // interval of 10. When several blocks have a second line, the last one sets the
            // interval; a block of one line leaves it alone.
            if (current->samples.size() == 1) {
                double time = 0;
                const bool number = platform::parseNumber(line.time, &time);
                const double rounded = platform::roundHalfEven(time);
                // The range must be checked before the cast, because converting a double outside
                // qint32 is undefined.
                if (!number || !(std::abs(rounded) <= std::numeric_limits<qint32>::max()))
                    return failureAt(
                        record->line,
                        QStringLiteral("the time \"%1\" is not a number.").arg(line.time));
                group.interval = qint32(rounded);
            }
            current->samples.push_back({line.volts, line.amps});
        }
        // "T", "V", "C" (the type and title lines) and anything else are passed over.
    }
    return group;
}

} // namespace multi_panel
