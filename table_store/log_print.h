#pragma once

#include "platform/printed_page.h"
#include "program_tables/axis_ranges.h"
#include "program_tables/data_log.h"
#include "program_tables/trend_chart_printed.h"

#include <QColor>
#include <QDateTime>
#include <QString>

// The printed data-log chart of the single-supply window: one landscape page with the log's
// heading, a framed 10 x 10 chart with its scales, the voltage, current and power traces of the
// chosen log, a legend and a time stamp.
namespace table_store {

// The trace colours of every printed chart (&HC0C0, &HFF, &HC000).
QColor printedInk(program_tables::ChartInk ink);

// The frame of the data-log chart on a page SW mm wide: 30 to SW - 50 across, 40 to 165 down.
program_tables::PlotFrame dataLogFrame(double pageWidth);

// What the chart print reads of the window.
struct DataLogPrint {
    bool nowChosen = false; // Option2(0) "Now": the live log, and its heading
    bool logChosen = false; // Option2(1) "Log": the loaded log
    const program_tables::LogValues* liveLog = nullptr;
    std::int32_t samplingInterval = 0; // s
    const program_tables::LogValues* loadedLog = nullptr;
    std::int32_t loadedLogInterval = 0; // s
    QString loadedLogName;
    QDateTime loadedLogDate; // the date part is used; invalid: none
    QDateTime loadedLogTime; // the time part is used; invalid: none
    QString loadedLogDescription;
    QString supplyDescription;
    QString supplyLocation;
    QString address; // the address list's text
    program_tables::ChartRanges ranges;
    QDateTime now;
};

// Prints the page and ends the document; false when the document could not be produced. The
// heading describes the live log when "Now" is chosen, else the loaded log; traces are drawn of
// the live log with "Now", of the loaded log with "Log", of none without a choice. An interval
// of 0 or a window of zero length draws no traces.
bool PrintDataLog(platform::PrintedPage& page, const DataLogPrint& print);

} // namespace table_store
