#pragma once

#include "program_tables/data_log.h"
#include "program_tables/program_grid.h"
#include "table_store/xls_file.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

// The single-supply window's pages in ".xls" exchange files: the block each page writes, the
// parser of each page's file (it reads and checks the whole file and returns what the page
// receives, or the failure, before anything changes), and the file names the export offers.
namespace table_store::xls {

// The type line of a page's file: "Type:ITP", "Type:ETP", "Type:IPM", "Type:LOG".
QString typeLineOf(int page);
// The title line: the External Timed Program shares the Internal Timed Program's, without an
// output column.
QStringList titleLineOf(int page);
// The message of an import whose file is of another page's type (the texts of MStr).
QString wrongTypeMessage(int page);

// What the address line of a block holds.
struct BlockHeading {
    QString address;     // "00" to "31"
    QString location;    // the window's location box
    QString description; // the page's description box
};

// The bytes of a file, or the text of the failure that stopped it.
using FileContent = std::variant<QByteArray, QString>;

// A program page's file: type, address and title lines, then one data line per data row of the
// grid: step, millivolts, milliamperes, minutes, seconds and on the External Timed Program page
// "1" or "0" for the step's output box (outputTicked(row)); on the preset page the preset
// number, millivolts and milliamperes. Every cell is checked before anything is written: a
// voltage or current cell that is not a number gives the failure, naming its row.
FileContent programFile(const program_tables::ProgramGrid& grid, const BlockHeading& heading,
                        const std::function<bool(int row)>& outputTicked = {});

// A data-log block: type, address and title lines, then the samples from 0 up to the first
// whose voltage is the end mark (not written), at most all 1801: age, millivolts,
// milliamperes. No log (neither view chosen) gives the three header lines only.
FileContent logFile(const BlockHeading& heading, const program_tables::LogValues* log,
                    std::int32_t interval);
// The same block added to a writer, for files of several blocks; the failure text when a sample
// is not a finite number (then nothing of the block is written).
std::optional<QString> writeLogBlock(XlsWriter& writer, const BlockHeading& heading,
                                     const program_tables::LogValues* log, std::int32_t interval);

// Why an import changed nothing.
struct ImportFailure {
    bool wrongType = false; // the first record is not the page's type line
    QString message;        // the OK box's text
};

// A program page's import: the grid rows in file order (page 0 and 1: step, volts "00.0",
// amperes "0.00", minutes, seconds; page 2: empty select cell, preset, volts, amperes), and on
// page 1 the output box state (0, 1 or 2) of each step named in a data line, in file order.
// A data line is a record whose leading number is above 0; its voltage and current must be
// numbers (a missing one is not), a missing minute or second gives an empty cell, and on page 1
// its step must be 1 to 20 and its last character 0, 1 or 2.
struct ProgramImport {
    std::vector<QStringList> rows;
    std::vector<std::pair<int, int>> outputStates; // (step, state)
};
std::variant<ProgramImport, ImportFailure> parseProgramFile(const QByteArray& file,
                                                            program_tables::GridKind kind);

// One data line of a log block: time, millivolts and milliamperes separated by TABs, a missing
// value field counting as -1000 (a time alone is a sample without a reading).
struct LogLine {
    QString time;
    float volts = program_tables::kNoReading;
    float amps = program_tables::kNoReading;
};
// The failure text (naming the line) when a value is not a number within single precision.
std::variant<LogLine, QString> parseLogLine(const XlsRecord& record);

// A data-log import: the samples of the file's first block in order (at most 1801) and, when
// the block has a second data line, the sampling interval its time gives.
struct LogImport {
    std::vector<std::array<float, 2>> samples; // volts, amperes
    std::optional<std::int32_t> interval;      // s
};
std::variant<LogImport, ImportFailure> parseLogFile(const QByteArray& file);
// The samples into a log from sample 0, the end mark after them when there are fewer than 1801
// (older values behind it stay), and the interval when the file gave one.
void applyLogImport(const LogImport& import, program_tables::LogValues& log,
                    std::int32_t& interval);

// The part of a path after its last "/".
QString fileNameOf(const QString& path);
// The file name up to its first ".", the whole name when it has none.
QString baseNameOf(const QString& path);
// The path with its file name cut at the first "." and ".xls" appended; the folders are left
// alone ("data.2007/plan.txt" gives "data.2007/plan.xls").
QString withXlsExtension(const QString& path);

// Which log the Data Log page shows.
enum class LogView { None, Now, Log };

// The name the export's save dialog offers: "ITP-A<addr>-0001.xls", "ETP-A…" or "ITM-A…" on
// pages 0 to 2; on page 3 the list's name when one is chosen, else "Now-<addr>-<yyyymmdd>-
// <hhmmss>.xls" with "Now", "Log-<loaded log's name>.xls" with "Log", else `previous`, the
// dialog's name of its last use.
QString offeredExportName(int page, const QString& address, const QString& listText, LogView view,
                          const QString& loadedLogName, const QDateTime& now,
                          const QString& previous);

} // namespace table_store::xls
