/*
 * Runs the print command against a fake window and checks both its outcome and its side effects.
 * The fake answers the command from plain fields that a test sets beforehand, and records
 * messages, focus, cursor changes, stores and event passes. Together the tests pin down a
 * sequence: checks first, then storing the record unless the window is browsing, then printing,
 * with event passes in between during which the window may close. The page kind selects a page
 * recorded in memory, a real PDF or a job that is cancelled. The fixture's printing flag is handed
 * to the command by reference and tells a second print that one is running.
 */
#include "report_fixture.h"

#include "calibration_records/report_print_command.h"
#include "platform/printed_page_printer.h"
#include "tests/support/wait_until.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace calibration_records;
using records_test::fortySpotReport;
using test_support::runTask;

namespace {

// A page whose printer cancels every job.
class CancellingPage : public platform::RecordingPage {
public:
    bool cancelled() const override { return true; }

protected:
    // Ending the document fails here while cancelled() is true; the command must report this pair
    // as Cancelled, without an error message.
    bool finishDocument() override { return false; }
};

// A recording page that leaves its operations behind when the command lets it go.
class KeptPage : public platform::RecordingPage {
public:
    explicit KeptPage(std::vector<platform::PageOperation>* sink) : sink_(sink) {}
    // The command owns the page and destroys it before the test can look, so the operations are
    // copied out at the last moment. The sink must outlive the page.
    ~KeptPage() override { *sink_ = operations(); }

private:
    std::vector<platform::PageOperation>* sink_;
};

// A window of a script: header boxes, mode, serial number, browsing; records what the command
// does.
class FakePrintHost : public ReportPrintHost {
public:
    enum class PageKind { Recording, Pdf, Cancelling };

    int stationMode = 0;
    // Tests address these by index: 2 is the ambient temperature, 4 the serial number. The
    // defaults of all the fields together let a click print in mode 0.
    std::array<QString, 5> boxes{u"CM-7"_qs, u"HP"_qs, u"25"_qs, u"K512-031"_qs, u"SN-0042"_qs};
    QString spots = u"40"_qs;
    QString serial = u"SN-0042"_qs;
    bool browsingOn = false;
    ReportInputs report = fortySpotReport();
    bool storeFails = false;
    PageKind pageKind = PageKind::Recording;
    QString pdfFolder;
    // Counted from zero, so 2 closes the window in the third pass; -1 matches no pass and keeps it
    // open.
    int closeAfterPasses = -1; // the window closes during this event pass

    QStringList messages;
    QStringList statuses;
    std::vector<int> focused;
    std::vector<bool> cursor;
    int stores = 0;
    int passes = 0;
    int pagesOpened = 0;
    std::vector<platform::PageOperation> recorded; // of the last recording page

    int mode() const override { return stationMode; }
    std::array<QString, 5> headerBoxes() const override { return boxes; }
    QString spotsText() const override { return spots; }
    QString serialNumber() const override { return serial; }
    bool browsing() const override { return browsingOn; }
    ReportInputs reportInputs() const override { return report; }
    void setBusyCursor(bool busy) override { cursor.push_back(busy); }
    void focusHeaderBox(int box) override { focused.push_back(box); }
    void showMessage(const QString& text) override { messages << text; }
    void showStatus(const QString& text) override { statuses << text; }
    bool storeTestRecord(const ReportInputs& stored, QString* error) override {
        EXPECT_EQ(stored.serial, report.serial);
        if (storeFails) {
            *error = u"The text for the field \"OV\" is longer than its 6 characters."_qs;
            return false;
        }
        // Counts successful stores only; a failing one has returned above with its error text
        // filled in.
        ++stores;
        return true;
    }
    std::unique_ptr<platform::PrintedPage> openReportPage(const QString& name) override {
        ++pagesOpened;
        switch (pageKind) {
        case PageKind::Recording:
            return std::make_unique<KeptPage>(&recorded);
        case PageKind::Cancelling:
            return std::make_unique<CancellingPage>();
        case PageKind::Pdf:
            break;
        }
        return std::make_unique<platform::PrinterPage>(
            QDir(pdfFolder).filePath(platform::printoutFileName(
                reportPrintoutName(name), QDateTime(QDate(2024, 5, 17), QTime(9, 0)))),
            platform::PrinterPage::Output::Pdf);
    }
    QCoro::Task<bool> letEventsRun() override {
        // A real suspension, however short: it hands control back to the caller, which lets a test
        // start a second print while the first is waiting.
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        // The comparison uses the count before the increment, so the closing pass is itself
        // counted.
        co_return passes++ != closeAfterPasses;
    }
};

class ReportPrintCommandTest : public ::testing::Test {
protected:
    FakePrintHost host;
    bool printing = false;
    QTemporaryDir dir;

    // Runs the command to its end. The printing flag lives in the fixture, so what one click
    // leaves in it is seen by the next.
    PrintOutcome click() { return runTask(printReportCommand(host, printing)); }
    QStringList pdfFiles() const { return QDir(dir.path()).entryList({u"*.pdf"_qs}, QDir::Files); }
};

TEST_F(ReportPrintCommandTest, ARefusedPrintStoresAndPrintsNothing) {
    const struct {
        const char* name;
        int mode;
        int emptyBox; // -1: none
        const char* spots;
        const char* serial;
        const char* message;
        std::vector<int> focus;
    } cases[] = {
        {"ambient empty", 0, 2, "40", "S", "Please enter Ambient Temp (Deg C) !", {2}},
        {"spots 20", 0, -1, "20", "S", "Please set Spots = 40", {}},
        {"mode 1 without serial", 1, -1, "40", "", "S/N = ?", {4}},
        {"mode 2 without serial", 2, -1, "40", "", "S/N = ?", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePrintHost fresh;
        // Clears the counters and lists of the case before. The printing flag is not reset here,
        // so each refusal has to release it for the next case to reach its own message.
        host = fresh;
        host.stationMode = c.mode;
        if (c.emptyBox >= 0)
            host.boxes[size_t(c.emptyBox)].clear();
        host.spots = QString::fromLatin1(c.spots);
        host.serial = QString::fromLatin1(c.serial);
        EXPECT_EQ(click(), PrintOutcome::Refused);
        EXPECT_EQ(host.messages, QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(host.focused, c.focus);
        EXPECT_EQ(host.stores, 0);
        EXPECT_EQ(host.pagesOpened, 0);
        // Even a refused print switches the busy cursor on and must switch it off again.
        EXPECT_EQ(host.cursor, (std::vector<bool>{true, false}));
        EXPECT_FALSE(printing);
    }
}

TEST_F(ReportPrintCommandTest, AFreshTestIsStoredThenPrintedAsOneDocument) {
    host.serial.clear(); // mode 0 prints without a serial number read from the supply
    EXPECT_EQ(click(), PrintOutcome::Printed);
    EXPECT_EQ(host.stores, 1);
    EXPECT_EQ(host.messages, QStringList{});
    const auto& ops = host.recorded;
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.back().kind, platform::PageOperation::Kind::EndDoc);
    // The last operation is already known to be EndDoc, so a total of one means there was no
    // NewPage: a single page in a single document.
    EXPECT_EQ(std::count_if(ops.begin(), ops.end(),
                            [](const auto& op) {
                                return op.kind == platform::PageOperation::Kind::EndDoc ||
                                       op.kind == platform::PageOperation::Kind::NewPage;
                            }),
              1);
    EXPECT_EQ(host.passes, 4); // after the checks and between the parts
    EXPECT_EQ(host.cursor, (std::vector<bool>{true, false}));
}

TEST_F(ReportPrintCommandTest, AReprintWhileBrowsingStoresNothing) {
    host.browsingOn = true;
    EXPECT_EQ(click(), PrintOutcome::Printed);
    EXPECT_EQ(host.stores, 0);
}

TEST_F(ReportPrintCommandTest, AFailedStoreShowsItsMessageAndPrintsNothing) {
    host.storeFails = true;
    host.pageKind = FakePrintHost::PageKind::Pdf;
    host.pdfFolder = dir.path();
    EXPECT_EQ(click(), PrintOutcome::Failed);
    EXPECT_EQ(host.messages,
              QStringList{u"The text for the field \"OV\" is longer than its 6 characters."_qs});
    EXPECT_EQ(pdfFiles(), QStringList{});
}

TEST_F(ReportPrintCommandTest, AnErrorInTheMiddleLeavesNoFileAndKeepsTheStore) {
    host.pageKind = FakePrintHost::PageKind::Pdf;
    host.pdfFolder = dir.path();
    // Index 30 is spot 31. The bad text passes the checks and the store and is met only while
    // drawing, so the record stays stored but no partly written PDF may remain.
    host.report.current[30].display = u"x"_qs; // the current chart finds no number
    EXPECT_EQ(click(), PrintOutcome::Failed);
    EXPECT_EQ(host.stores, 1);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].contains(u"\"x\""_qs));
    EXPECT_EQ(pdfFiles(), QStringList{});
    EXPECT_EQ(host.statuses, QStringList{});
}

TEST_F(ReportPrintCommandTest, ThePdfPathGoesToTheStatusBar) {
    host.pageKind = FakePrintHost::PageKind::Pdf;
    host.pdfFolder = dir.path();
    host.report.serial = u"../x y"_qs;
    EXPECT_EQ(click(), PrintOutcome::Printed);
    // Each dot and the slash of the serial become an underscore and the blank a hyphen, so "../x
    // y" turns into "___x-y" and the file stays inside the folder.
    EXPECT_EQ(pdfFiles(), QStringList{u"Calibration-Report-___x-y_20240517-090000.pdf"_qs});
    EXPECT_EQ(host.statuses,
              QStringList{u"Report written to "_qs + dir.filePath(pdfFiles().value(0))});
    EXPECT_EQ(host.messages, QStringList{});
}

TEST_F(ReportPrintCommandTest, ASecondPrintWhileOneRunsIsRefused) {
    // The command has already run up to its first suspension when this returns, which is why the
    // flag is set on the next line.
    auto first = printReportCommand(host, printing); // waits in its first event pass
    EXPECT_TRUE(printing);
    EXPECT_EQ(runTask(printReportCommand(host, printing)), PrintOutcome::Refused);
    EXPECT_EQ(runTask(std::move(first)), PrintOutcome::Printed);
    EXPECT_EQ(host.stores, 1);
    // The second print is turned away silently, unlike the refusals that show a message.
    EXPECT_EQ(host.messages, QStringList{});
    EXPECT_FALSE(printing);
    // Proves that the finished print released the flag: a new click prints and stores again.
    EXPECT_EQ(click(), PrintOutcome::Printed);
    EXPECT_EQ(host.stores, 2);
}

TEST_F(ReportPrintCommandTest, ACancelledJobOrAClosedWindowShowsNothing) {
    host.pageKind = FakePrintHost::PageKind::Cancelling;
    EXPECT_EQ(click(), PrintOutcome::Cancelled);
    EXPECT_EQ(host.messages, QStringList{});

    host.pageKind = FakePrintHost::PageKind::Pdf;
    host.pdfFolder = dir.path();
    // The first click left its own passes in the counter; without the reset the closing pass would
    // not be the third one of this click.
    host.passes = 0;
    host.closeAfterPasses = 2; // during the report
    host.cursor.clear();
    EXPECT_EQ(click(), PrintOutcome::Closed);
    EXPECT_EQ(pdfFiles(), QStringList{});
    EXPECT_EQ(host.messages, QStringList{});
    // Only the switch to busy is recorded, because the command must not call a closed window to
    // restore the cursor. The printing flag belongs to the fixture and is still released.
    EXPECT_EQ(host.cursor, std::vector<bool>{true}); // the window is gone: nothing touched
    EXPECT_FALSE(printing);
}

} // namespace
