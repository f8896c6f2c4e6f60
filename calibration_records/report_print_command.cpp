/*
 * Runs one click on the print command as a coroutine. The host supplies the inputs and shows the
 * messages. The checks come first, then one copy of the inputs is taken, a fresh test is stored,
 * and the parts are printed in the order of kReportParts, with one geometry handed from part to
 * part. Whenever window events run in between, the window may close, which ends the command at
 * that point.
 */
#include "calibration_records/report_print_command.h"

namespace calibration_records {

namespace {

// Holds a flag and the busy pointer for the length of a click, whatever way it ends.
class PrintingScope {
public:
    // Set before the first pause, so a click arriving while events run already finds the flag up.
    PrintingScope(ReportPrintHost& host, bool& printing) : host_(host), printing_(printing) {
        printing_ = true;
        host_.setBusyCursor(true);
    }
    ~PrintingScope() {
        printing_ = false;
        if (!closed)
            host_.setBusyCursor(false);
    }
    PrintingScope(const PrintingScope&) = delete;
    PrintingScope& operator=(const PrintingScope&) = delete;
    bool closed = false; // the window is gone: touch nothing of it

private:
    ReportPrintHost& host_;
    bool& printing_;
};

PrintOutcome refuse(ReportPrintHost& host, const PrintRefusal& refusal) {
    host.showMessage(refusal.message);
    // The message comes first, then the focus moves to the box at fault, if the refusal names one.
    if (refusal.focusBox)
        host.focusHeaderBox(*refusal.focusBox);
    return PrintOutcome::Refused;
}

} // namespace

QCoro::Task<PrintOutcome> printReportCommand(ReportPrintHost& host, bool& printing) {
    if (printing)
        co_return PrintOutcome::Refused;
    PrintingScope scope(host, printing);

    if (const auto refusal = checkReportHeader(host.headerBoxes(), host.spotsText()))
        co_return refuse(host, *refusal);
    if (!co_await host.letEventsRun()) {
        // From here on the destructor of the scope skips the busy pointer, because that call would
        // go to a closed window.
        scope.closed = true;
        co_return PrintOutcome::Closed;
    }
    // Mode and serial number are read after the pause, so the check sees what the window holds
    // once its pending events have run.
    if (const auto refusal = checkReportSerial(host.mode(), host.serialNumber()))
        co_return refuse(host, *refusal);

    // One picture of the test for the store and every part of the page.
    const ReportInputs report = host.reportInputs();
    std::unique_ptr<platform::PrintedPage> page = host.openReportPage(report.serial);
    // While browsing, the report shows a test that is already stored, so nothing is written. A
    // fresh test is stored before the first part is printed, so a later print error doesn't lose
    // it.
    if (!host.browsing()) {
        QString error;
        if (!host.storeTestRecord(report, &error)) {
            host.showMessage(error);
            co_return PrintOutcome::Failed;
        }
    }
    try {
        page->setLandscape(false);
        ReportGeometry geometry = reportGeometry(page->width(), report.spotsText);
        for (ReportPart part : kReportParts) {
            // Header and Legend follow without a pause; before any other part the window gets to
            // handle its events.
            const bool eventsBefore = part != ReportPart::Header && part != ReportPart::Legend;
            if (eventsBefore && !co_await host.letEventsRun()) {
                page->abortDoc();
                scope.closed = true;
                co_return PrintOutcome::Closed;
            }
            printReportPart(*page, geometry, report, part);
        }
    } catch (const ReportError& error) {
        // The document is dropped, not left half-made: no stuck job, no broken file.
        page->abortDoc();
        host.showMessage(error.message());
        co_return PrintOutcome::Failed;
    }
    if (!page->endDoc()) {
        if (page->cancelled())
            co_return PrintOutcome::Cancelled;
        host.showMessage(
            page->pdfPath().isEmpty()
                ? QStringLiteral("The report could not be printed.")
                : QStringLiteral("The report could not be written to %1.").arg(page->pdfPath()));
        co_return PrintOutcome::Failed;
    }
    if (!page->pdfPath().isEmpty())
        host.showStatus(QStringLiteral("Report written to %1").arg(page->pdfPath()));
    co_return PrintOutcome::Printed;
}

} // namespace calibration_records
