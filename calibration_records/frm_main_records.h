#pragma once

#include "calibration_records/report_print_command.h"
#include "calibration_records/stored_tests.h"
#include "calibration_records/test_grid.h"
#include "calibration_records/test_records.h"
#include "calibration_wizard/frm_main.h"
#include "platform/printed_page_printer.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace calibration_records {

// The recalibration window's test records, stored-test browsing, statistics and report: the
// procedures of FrmMain by their names, over FrmMain's state, its database, the test grids and
// the window's views. Lives as long as FrmMain; reaches the window through FrmMain::view() and
// testAreaView(), and touches nothing once the window is closing.
class FrmMainRecords : public QObject {
    Q_OBJECT
public:
    // The page a report prints on: the default printer, or without one a new PDF file of the
    // printout.
    using ReportPageFactory = platform::PrintoutPageFactory;

    FrmMainRecords(calibration_wizard::FrmMain& frm, TestGrid& gridV, TestGrid& gridC);
    ~FrmMainRecords() override;

    // Tests print to a page of their own; the program prints on the default printer or, without
    // one, into the PDF file.
    void setReportPageFactory(ReportPageFactory factory) { pageFactory_ = std::move(factory); }

    // Test records.
    std::optional<QString> SaveSnRecord();
    std::optional<QString> LookupClientModel();
    bool StoreTestRecord(const ReportInputs& report, QString* error);

    // Stored-test browsing.
    QCoro::Task<> Check_SNs_Click();
    void FillStoredSerialList();
    void Cmb_SNs_Click();
    void Cmb_SNs_KeyUp(int key);
    QCoro::Task<> CmdReadSN_Click();

    // Test statistics.
    void CekReport_Click();
    void Cmd3_Click();
    void TxtDate_GotFocus(int index);
    void TxtDate_KeyUp(int index, int key);

    // The calibration report.
    QCoro::Task<> CmdPrint_Click();
    // What the report prints, as the window holds it now.
    ReportInputs reportInputs() const;

private:
    class PrintHost;
    RecordInputs recordInputs() const;
    bool serialEntrySelected() const;
    void showMessage(const QString& text) const;
    OutLimits outLimits() const;
    void loadStoredTest(const QString& serial);

    calibration_wizard::FrmMain& frm_;
    TestGrid& gridV_;
    TestGrid& gridC_;
    ReportPageFactory pageFactory_;
    bool printing_ = false; // a report is being printed: a second Print is refused
};

} // namespace calibration_records
