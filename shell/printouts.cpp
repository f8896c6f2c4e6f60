/*
 * Reads the folder from the run's settings at each call, so a changed folder applies to the next
 * printout.
 */
#include "shell/printouts.h"

#include "shell/program_settings.h"

namespace shell {

platform::PdfPrintout printoutOf(const QString& what) {
    return {programSettings().printoutFolder, what};
}

QString printedToPdfText(const QString& path) {
    return QStringLiteral(
               "No printer is installed: the page has been saved as the PDF file \"%1\".")
        .arg(path);
}

} // namespace shell
