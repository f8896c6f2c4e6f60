/*
 * Turns a program grid or a data log into the bytes of an exchange file, and parses such files
 * back into rows or samples. Both directions take the type line from the same functions, so a file
 * written for one page is recognised only by a parser for that page. Files carry millivolts and
 * milliamperes as text, while the parsed rows and samples are in volts and amperes. The parsers
 * only return what they read; a log reaches the program's arrays through a separate apply step.
 * The file-name helpers at the end work on text alone and never touch the disk.
 */
#include "table_store/xls_pages.h"

#include "platform/number_text.h"
#include "shell/m_str.h"
#include "table_store/stored_tables.h"

#include <cmath>
#include <limits>

namespace table_store::xls {

using program_tables::ColumnKind;
using program_tables::GridKind;
using program_tables::LogValues;
using program_tables::ProgramGrid;

namespace {

const QString kNoValue = QStringLiteral("-1000"); // a value field a data line lacks

QString rowName(GridKind kind, int row) {
    return (kind == GridKind::Preset ? QStringLiteral("Preset %1") : QStringLiteral("Step %1"))
        .arg(row);
}

// Fields count from 1, and oneBased must be at least 1. A position past the end gives an empty
// string, so short lines need no length check by the caller.
QString field(const QStringList& fields, int oneBased) {
    return oneBased <= fields.size() ? fields[oneBased - 1] : QString();
}

// Volts or amperes of a program data line's field, for the grid's formats.
std::optional<double> valueOfMilliText(const QString& text) {
    double value = 0;
    if (!platform::parseNumber(text, &value))
        return std::nullopt;
    const double v = value / 1000;
    // Written as a negated "<=" so that NaN fails too, since every comparison with NaN is false.
    // The result stays a double, but its size is limited to what single precision can hold.
    if (!(std::abs(v) <= double(std::numeric_limits<float>::max())))
        return std::nullopt;
    return v;
}

QString notANumber(int line, const QString& what, const QString& text) {
    // Both texts go into one arg call, which substitutes in a single pass, so a "%1" inside the
    // file's own text is shown as it stands.
    return lineMessage(line, QStringLiteral("the %1 \"%2\" is not a number within the range of "
                                            "the program.")
                                 .arg(what, text));
}

// Accepts the ASCII digits only, unlike QChar::isDigit, which also takes the decimal digits of
// other scripts.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

QString typeLineOf(int page) {
    switch (page) {
    case kProgramPage:
        return QStringLiteral("Type:ITP");
    case kExternalPage:
        return QStringLiteral("Type:ETP");
    case kPresetPage:
        return QStringLiteral("Type:IPM");
    default:
        return logTypeLine();
    }
}

QStringList titleLineOf(int page) {
    switch (page) {
    case kProgramPage:
    case kExternalPage:
        return {QStringLiteral("Step"), QStringLiteral("Voltage(mV)"),
                QStringLiteral("Current(mA)"), QStringLiteral("Minute(M)"),
                QStringLiteral("Second(S)")};
    case kPresetPage:
        return {QStringLiteral("Preset"), QStringLiteral("Voltage(mV)"),
                QStringLiteral("Current(mA)")};
    default:
        return logTitleLine();
    }
}

QString wrongTypeMessage(int page) {
    switch (page) {
    case kProgramPage:
        return MStr.MsgboxFilePro;
    case kExternalPage:
        return MStr.MsgboxFileExt;
    case kPresetPage:
        return MStr.MsgboxFileMem;
    default:
        return MStr.MsgboxFileLog;
    }
}

FileContent programFile(const ProgramGrid& grid, const BlockHeading& heading,
                        const std::function<bool(int)>& outputTicked) {
    const GridKind kind = grid.kind();
    const int page = program_tables::pageOf(kind);
    XlsWriter writer;
    writer.line(typeLineOf(page));
    writer.line(addressLine(heading.address, heading.location, heading.description));
    writer.line(titleLineOf(page));
    // Columns are looked up by kind because the grids' layouts differ: the line's first field is
    // the preset number on one and the step number on the others.
    const int number =
        grid.columnOf(kind == GridKind::Preset ? ColumnKind::PresetNumber : ColumnKind::StepNumber);
    const int volts = grid.columnOf(ColumnKind::Voltage);
    const int amps = grid.columnOf(ColumnKind::Current);
    // Starts at 1 because row 0 is not a data row.
    for (int r = 1; r < grid.rows(); ++r) {
        const auto mV = milliTextOfCell(grid.text(r, volts));
        const auto mA = milliTextOfCell(grid.text(r, amps));
        // Returning here drops the writer with the lines it already holds, so the caller gets
        // either a complete file or a message. If both cells are bad, the voltage is the one
        // named, because mV is tested first.
        if (!mV || !mA) {
            return QStringLiteral("%1: the %2 \"%3\" is not a number.")
                .arg(rowName(kind, r), mV ? QStringLiteral("current") : QStringLiteral("voltage"),
                     grid.text(r, mV ? amps : volts));
        }
        QStringList line{grid.text(r, number), *mV, *mA};
        // Minutes and seconds are copied as the grid shows them, without a number check. Preset
        // lines end after the current.
        if (kind != GridKind::Preset)
            line << grid.text(r, grid.columnOf(ColumnKind::Minute))
                 << grid.text(r, grid.columnOf(ColumnKind::Second));
        // The state must stay the last field, since parseProgramFile takes it from the record's
        // last character. An empty outputTicked is tested first, as calling it would throw, and
        // counts as "0".
        if (kind == GridKind::External)
            line << QString(outputTicked && outputTicked(r) ? u'1' : u'0');
        writer.line(line);
    }
    return writer.bytes();
}

std::optional<QString> writeLogBlock(XlsWriter& writer, const BlockHeading& heading,
                                     const LogValues* log, std::int32_t interval) {
    // Data lines are collected here and reach the writer only after every sample has converted.
    // That order keeps a failing block from leaving a partial one behind blocks already in the
    // writer.
    QStringList lines;
    if (log) {
        for (int i = 0; i < program_tables::kLogSamples; ++i) {
            const float v = (*log)[0][std::size_t(i)];
            const float a = (*log)[1][std::size_t(i)];
            // The voltage alone decides the end. A mark in sample 0 leaves the block with its
            // header lines only.
            if (v == program_tables::kLogEnd)
                break;
            const auto mV = milliTextOfSample(v);
            const auto mA = milliTextOfSample(a);
            if (!mV || !mA)
                return QStringLiteral("Sample %1 of the log is not a number.").arg(i);
            // The product is widened to 64 bits: with an interval of 2000000 s, sample 1800 is at
            // 3600000000 s, beyond a 32-bit integer. With an interval of 5 s, sample 3 is written
            // at "15".
            lines << QString::number(qint64(i) * interval) + kTab + *mV + kTab + *mA;
        }
    }
    writer.line(logTypeLine());
    writer.line(addressLine(heading.address, heading.location, heading.description));
    writer.line(logTitleLine());
    for (const QString& line : lines)
        writer.line(line);
    return std::nullopt;
}

FileContent logFile(const BlockHeading& heading, const LogValues* log, std::int32_t interval) {
    XlsWriter writer;
    if (const auto failure = writeLogBlock(writer, heading, log, interval))
        return *failure;
    return writer.bytes();
}

std::variant<ProgramImport, ImportFailure> parseProgramFile(const QByteArray& file, GridKind kind) {
    const int page = program_tables::pageOf(kind);
    XlsRecordReader reader(file);
    const auto type = reader.next();
    // The whole line must match exactly. An empty file has no first record and is reported as a
    // wrong type as well.
    if (!type || type->text != typeLineOf(page))
        return ImportFailure{true, wrongTypeMessage(page)};
    // These two records are consumed by position and their content is not checked, so the type
    // line must already have been accepted.
    reader.next(); // the address line
    reader.next(); // the title line
    ProgramImport import;
    while (const auto record = reader.next()) {
        // Passes over records that start with no number, zero or a negative one, without an error.
        if (!(platform::leadingNumber(record->text) > 0))
            continue;
        const QStringList fields = record->text.split(kTab);
        const auto volts = valueOfMilliText(field(fields, 2));
        if (!volts)
            return ImportFailure{false, notANumber(record->line, "voltage", field(fields, 2))};
        const auto amps = valueOfMilliText(field(fields, 3));
        if (!amps)
            return ImportFailure{false, notANumber(record->line, "current", field(fields, 3))};
        const QString v = platform::formatNumber(*volts, QStringLiteral("00.0"));
        const QString a = platform::formatNumber(*amps, QStringLiteral("0.00"));
        // The leading empty string fills the select column. The preset number keeps the file's
        // text, while voltage and current are reformatted: "12500" becomes 12.5 and is shown as
        // "12.5".
        if (kind == GridKind::Preset) {
            import.rows.push_back({QString(), field(fields, 1), v, a});
            continue;
        }
        import.rows.push_back({field(fields, 1), v, a, field(fields, 4), field(fields, 5)});
        if (kind != GridKind::External)
            continue;
        // Halves round to the even neighbour: "2.5" gives step 2 and "3.5" step 4. A step of "0.4"
        // passes the test for a data line but rounds to 0 and fails the import here. The row added
        // above keeps the text unrounded.
        const double step = platform::roundHalfEven(platform::leadingNumber(field(fields, 1)));
        if (!(step >= 1 && step <= kExternalSteps)) {
            return ImportFailure{
                false, lineMessage(record->line, QStringLiteral("the step \"%1\" is not a step "
                                                                "from 1 to 20.")
                                                     .arg(field(fields, 1)))};
        }
        // Read from the end of the record, not from a numbered field. The text cannot be empty
        // here because it began with a number above 0. A step named twice adds two entries, in
        // file order.
        const QChar state = record->text.back();
        if (state != u'0' && state != u'1' && state != u'2') {
            return ImportFailure{
                false,
                lineMessage(record->line, QStringLiteral("the output state \"%1\" is not 0, 1 or "
                                                         "2.")
                                              .arg(state))};
        }
        import.outputStates.emplace_back(int(step), state.unicode() - u'0');
    }
    return import;
}

std::variant<LogLine, QString> parseLogLine(const XlsRecord& record) {
    // Views into the record: a log holds up to 1801 of these lines.
    const QStringView text(record.text);
    const qsizetype tab1 = text.indexOf(kTab);
    const qsizetype tab2 = tab1 < 0 ? -1 : text.indexOf(kTab, tab1 + 1);
    // A missing TAB is carried on as -1. Without the test the search would restart at position 0
    // and find the first TAB again.
    const qsizetype tab3 = tab2 < 0 ? -1 : text.indexOf(kTab, tab2 + 1);
    // A negative end means the field runs to the end of the text. Anything after a third TAB is
    // ignored.
    const auto between = [&](qsizetype from, qsizetype to) {
        return to < 0 ? text.mid(from) : text.mid(from, to - from);
    };
    LogLine line;
    line.time = between(0, tab1).toString();
    // For "10", a TAB and "5000", tab1 is 2 and tab2 is -1, so volts is "5000" and amps falls back
    // to "-1000". A field that is present but empty is passed on empty, not replaced. The views
    // stay valid because the record and kNoValue outlive them.
    const QStringView volts = tab1 < 0 ? QStringView(kNoValue) : between(tab1 + 1, tab2);
    const QStringView amps = tab2 < 0 ? QStringView(kNoValue) : between(tab2 + 1, tab3);
    const auto v = sampleOfMilliText(volts);
    if (!v)
        return notANumber(record.line, QStringLiteral("voltage"), volts.toString());
    const auto a = sampleOfMilliText(amps);
    if (!a)
        return notANumber(record.line, QStringLiteral("current"), amps.toString());
    line.volts = *v;
    line.amps = *a;
    return line;
}

std::variant<LogImport, ImportFailure> parseLogFile(const QByteArray& file) {
    XlsRecordReader reader(file);
    const auto type = reader.next();
    if (!type || type->text != logTypeLine())
        return ImportFailure{true, wrongTypeMessage(kLogPage)};
    reader.next(); // the address line
    reader.next(); // the title line
    LogImport import;
    import.samples.reserve(std::size_t(program_tables::kLogSamples));
    while (const auto record = reader.next()) {
        const QString& text = record->text;
        if (text.isEmpty() || text.front() == u'T')
            continue;
        // In a file of several blocks, the second block's type line is skipped by the test above,
        // and its address line then ends the import. The first block's address line was consumed
        // before the loop.
        if (text.front() == u'A')
            break; // the next block's address line
        if (!isDigit(text.front()))
            continue;
        // Tested before the line is parsed, so one data line too many fails the whole import
        // instead of being cut off. applyLogImport relies on this limit.
        if (import.samples.size() >= std::size_t(program_tables::kLogSamples)) {
            return ImportFailure{
                false, lineMessage(record->line, QStringLiteral("the log holds more than 1801 "
                                                                "samples."))};
        }
        const auto parsed = parseLogLine(*record);
        if (const auto* failure = std::get_if<QString>(&parsed))
            return ImportFailure{false, *failure};
        const LogLine& line = std::get<LogLine>(parsed);
        // One stored sample means this is the second data line. Its time is one interval, as
        // writeLogBlock writes index times interval; the first line's is 0 and tells nothing.
        // Times on other lines are not checked.
        if (import.samples.size() == 1) {
            double time = 0;
            const bool number = platform::parseNumber(line.time, &time);
            const double rounded = platform::roundHalfEven(time);
            // The range must be checked before the cast, because converting an out-of-range double
            // to an integer is undefined. The negated comparison also refuses NaN.
            if (!number || !(std::abs(rounded) <= std::numeric_limits<std::int32_t>::max())) {
                return ImportFailure{false,
                                     notANumber(record->line, QStringLiteral("time"), line.time)};
            }
            import.interval = std::int32_t(rounded);
        }
        import.samples.push_back({line.volts, line.amps});
    }
    return import;
}

// Needs at most kLogSamples samples, as parseLogFile ensures; the loop itself has no bounds check.
void applyLogImport(const LogImport& import, LogValues& log, std::int32_t& interval) {
    std::size_t i = 0;
    for (const auto& [volts, amps] : import.samples) {
        log[0][i] = volts;
        log[1][i] = amps;
        ++i;
    }
    // Three samples put the mark at index 3, and an empty import puts it at 0. A full log has no
    // room for a mark and needs none, since writeLogBlock stops at kLogSamples.
    if (i < std::size_t(program_tables::kLogSamples)) {
        log[0][i] = program_tables::kLogEnd;
        log[1][i] = program_tables::kLogEnd;
    }
    if (import.interval)
        interval = *import.interval;
}

QString fileNameOf(const QString& path) {
    // Without a "/" the search gives -1, so the copy starts at 0 and returns the whole path.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString baseNameOf(const QString& path) {
    const QString name = fileNameOf(path);
    // The first dot counts, not the last: "a.b.xls" gives "a", and ".xls" gives an empty name.
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString withXlsExtension(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    // The folder part is kept up to and including the slash, so dots in folder names survive.
    // Without a slash, left(0) adds nothing.
    return path.left(slash + 1) + baseNameOf(path) + QStringLiteral(".xls");
}

QString offeredExportName(int page, const QString& address, const QString& listText, LogView view,
                          const QString& loadedLogName, const QDateTime& now,
                          const QString& previous) {
    switch (page) {
    case kProgramPage:
        return QStringLiteral("ITP-A%1-0001.xls").arg(address);
    case kExternalPage:
        return QStringLiteral("ETP-A%1-0001.xls").arg(address);
    case kPresetPage:
        return QStringLiteral("ITM-A%1-0001.xls").arg(address);
    default:
        break;
    }
    // A chosen stored table wins over the view, so its name is offered even while "Now" or "Log"
    // is shown.
    if (namesStoredTable(listText))
        return listText;
    if (view == LogView::Now) {
        // In these formats "MM" is the month and "mm" the minute. Both are zero-padded: five past
        // nine and seven seconds gives "090507".
        return QStringLiteral("Now-%1-%2-%3.xls")
            .arg(address, now.date().toString(QStringLiteral("yyyyMMdd")),
                 now.time().toString(QStringLiteral("HHmmss")));
    }
    if (view == LogView::Log)
        return QStringLiteral("Log-%1.xls").arg(loadedLogName);
    return previous;
}

} // namespace table_store::xls
