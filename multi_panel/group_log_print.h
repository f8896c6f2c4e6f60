#pragma once

#include "multi_panel/supply_slot.h"
#include "platform/printed_page.h"
#include "program_tables/trend_chart_printed.h"

#include <QDateTime>

#include <array>

// Printed group logs: one landscape chart page per chosen supply, in address order, drawn with
// the chart engine of the printed data-log chart (the printed segment window, linear trace
// mapping, visibility test and clipping) on a fixed frame.
namespace multi_panel {

// The fixed frame of every group-log page: 20 to 250 mm across, 40 to 165 mm down.
program_tables::PlotFrame groupLogFrame();

struct GroupLogPrint {
    const std::array<SupplySlot, kSlots>* supply = nullptr;
    std::array<bool, kSlots> chosen{}; // OutputPSRec.Selected of each address
    qint32 samplingInterval = 0;       // s
    QDateTime now;                     // the stamp's date and time
};

// Prints a page for every chosen supply (a new page before each but the first) and ends the
// document; with none chosen the document ends without a page. False when the document could
// not be produced. A slot's traces stop at its first -2, and an interval of 0 or a time window
// of zero length draws none.
bool PrintGroupLog(platform::PrintedPage& page, const GroupLogPrint& print);

} // namespace multi_panel
