#pragma once

#include "calibration_records/calibration_report.h"

#include <QCoro/QCoroTask>

#include <memory>

// The print command of the recalibration window: the checks, the store of a fresh test, and the
// report printed part by part with window events running between the parts.
namespace calibration_records {

// What the print command needs of its window. The window implements it over its controls and
// state; tests with a script.
class ReportPrintHost {
public:
    virtual ~ReportPrintHost() = default;

    virtual int mode() const = 0;                           // station mode 0-3
    virtual std::array<QString, 5> headerBoxes() const = 0; // TxtH(0) to TxtH(4)
    virtual QString spotsText() const = 0;                  // CmbSpots
    virtual QString serialNumber() const = 0;               // read from the supply
    virtual bool browsing() const = 0;                      // Check_SNs checked
    // Everything the report prints, as the window holds it now.
    virtual ReportInputs reportInputs() const = 0;

    // The arrow with hourglass while true, the default pointer after.
    virtual void setBusyCursor(bool busy) = 0;
    virtual void focusHeaderBox(int box) = 0;
    virtual void showMessage(const QString& text) = 0; // a message box with an OK button
    virtual void showStatus(const QString& text) = 0;  // the status bar

    // Stores the test the report shows (SNs record and REPORT rows); false with the message.
    virtual bool storeTestRecord(const ReportInputs& report, QString* error) = 0;
    // The page of the report: the default printer, or without one a PDF file for the serial
    // number.
    virtual std::unique_ptr<platform::PrintedPage> openReportPage(const QString& serial) = 0;
    // Lets pending window events run; false when the window closed meanwhile.
    virtual QCoro::Task<bool> letEventsRun() = 0;
};

// How a click ended, for the caller and for tests.
enum class PrintOutcome {
    Printed,   // the document went to the printer or the PDF file
    Refused,   // a check failed, or a report is being printed already
    Failed,    // an error, shown in a message box; a record already stored stays
    Cancelled, // the printer cancelled the job; nothing shown
    Closed,    // the window closed meanwhile; the document was dropped
};

// FrmMain.CmdPrint_Click. `printing` is the window's mark of a report under way: a second click
// while it is set is refused, so one click gives at most one document and one store.
QCoro::Task<PrintOutcome> printReportCommand(ReportPrintHost& host, bool& printing);

} // namespace calibration_records
