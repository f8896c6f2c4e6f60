#pragma once

#include "multi_panel/loaded_group.h"
#include "multi_panel/supply_slot.h"
#include "table_store/xls_exchange.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <variant>
#include <vector>

// Group-log files: the ".xls" exchange file's data-log blocks, one per chosen supply in address
// order, written and read with the table store's block writer and record reader (CP1252, CR LF,
// TAB, comma-delimited records, a TAB-holding "Address:" line read whole). The single-supply
// panel's log import reads the first block of such a file.
namespace multi_panel {

// The name the export offers: "Now-Group-<yyyymmdd>-<hhmmss>.xls".
QString offeredGroupFileName(const QDateTime& now);

// The file's bytes, or the failure (a sample that is not a finite number) before anything is
// written. Each block: "Type:LOG", the address line (address, the slot's location and
// description), the title line, then one line per sample from age 0 up to the first at which
// either series holds -2: age, millivolts and milliamperes (7 significant digits), or the age
// alone between two blanks (" 12 ") when either sample is -1.
std::variant<QByteArray, QString> groupLogFile(const std::array<SupplySlot, kSlots>& supply,
                                               const std::array<bool, kSlots>& chosen,
                                               qint32 interval);
// The typed texts such a file holds, in file order, named for the export's code-page question:
// "the location of supply 03", "the description of supply 03", ...
std::vector<table_store::xls::FreeText>
groupLogFreeTexts(const std::array<SupplySlot, kSlots>& supply,
                  const std::array<bool, kSlots>& chosen);

// Why a file was not opened; nothing has changed then.
struct GroupFileFailure {
    bool wrongType = false; // the first record is not "Type:LOG"
    QString message;        // for the OK box; names the line of any other failure
};

// Reads and checks a whole group-log file: after "Type:LOG", each record by its first
// character: "A" an address line starting a supply at the address its first field ends with
// (0-31), "L" and "D" a separate location or description record of the current supply, "T",
// "V" and "C" passed over, a digit a data line of the current supply (time, millivolts,
// milliamperes; missing values count as -1000; the second line's time gives the interval),
// anything else passed over. A data line before any address line, more than 1801 data lines in
// a block, an address outside 0-31, or a value or second time that is not a number fails.
std::variant<LoadedGroup, GroupFileFailure> parseGroupLogFile(const QByteArray& file);

} // namespace multi_panel
