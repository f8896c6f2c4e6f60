#pragma once

#include "platform/printed_page_printer.h"

#include <QString>

// VKT's printouts without a printer: a new PDF file in the run's printout folder, and the one
// message that tells the user where it went.
namespace shell {

// The printout of `what` ("Group Log", "Internal Timed Program Run1") in the run's printout
// folder.
platform::PdfPrintout printoutOf(const QString& what);

// The message after a printout went to the PDF file at `path`.
QString printedToPdfText(const QString& path);

} // namespace shell
