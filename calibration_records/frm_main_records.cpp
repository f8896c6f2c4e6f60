// The window's test records, stored-test browsing, test statistics and the print command.

#include "calibration_records/frm_main_records.h"

#include "calibration_records/frm_main_test_area.h"

#include "calibration_records/test_statistics.h"
#include "calibration_wizard/header_rules.h"
#include "calibration_wizard/identification.h"
#include "platform/detached_task.h"
#include "platform/dialogs.h"
#include "platform/fitted_text.h"
#include "platform/key_codes.h"
#include "platform/printed_page_printer.h"
#include "platform/twips_colour.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

namespace calibration_records {

using calibration_wizard::FrmMain;
using calibration_wizard::TestAreaView;
namespace cw = calibration_wizard;

namespace {

const QString kTitle = QStringLiteral("Trimwell");
constexpr int kStatusMessageMs = 20000; // the PDF path stays this long in the status bar

// FGrid3's columns: header and width in twips.
const std::vector<cw::StatisticsColumn> kStatisticsColumns = {
    {QStringLiteral("SN"), 1200},     {QStringLiteral("Date"), 940},
    {QStringLiteral("Test By"), 900}, {QStringLiteral("Consume(m)"), 1000},
    {QStringLiteral("Pass"), 450},    {QStringLiteral("Times"), 540},
};

QString todayText() {
    const QLocale locale;
    return locale.toString(QDate::currentDate(), shortDateFormat(locale));
}

} // namespace

// The print command's view of the window.
class FrmMainRecords::PrintHost : public ReportPrintHost {
public:
    explicit PrintHost(FrmMainRecords& records) : r_(records) {}

    int mode() const override { return cw::modeNumber(r_.frm_.state.Mode); }
    std::array<QString, 5> headerBoxes() const override {
        std::array<QString, 5> boxes;
        if (const cw::FrmMainView* v = r_.frm_.view()) {
            // boxes has room for five texts, so kHeaderBoxes must stay at five or below. Without a
            // view the five texts stay empty.
            for (int i = 0; i < cw::kHeaderBoxes; ++i)
                boxes[size_t(i)] = v->headerText(i);
        }
        return boxes;
    }
    QString spotsText() const override {
        const cw::FrmMainView* v = r_.frm_.view();
        return v ? v->spotCountText() : QString();
    }
    QString serialNumber() const override { return r_.frm_.state.SerialNumber; }
    bool browsing() const override {
        const cw::FrmMainView* v = r_.frm_.view();
        return v && v->browsingStoredTest();
    }
    ReportInputs reportInputs() const override { return r_.reportInputs(); }
    void setBusyCursor(bool busy) override {
        if (cw::FrmMainView* v = r_.frm_.view())
            v->setBusyCursor(busy);
    }
    void focusHeaderBox(int box) override {
        if (cw::FrmMainView* v = r_.frm_.view())
            v->focusHeaderBox(box);
    }
    void showMessage(const QString& text) override { r_.showMessage(text); }
    void showStatus(const QString& text) override {
        if (cw::FrmMainView* v = r_.frm_.view())
            v->showPassingStatus(text, kStatusMessageMs);
    }
    bool storeTestRecord(const ReportInputs& report, QString* error) override {
        return r_.StoreTestRecord(report, error);
    }
    std::unique_ptr<platform::PrintedPage> openReportPage(const QString& serial) override {
        return r_.pageFactory_(
            platform::PdfPrintout{r_.frm_.settings.printoutFolder, reportPrintoutName(serial)});
    }
    // A timer of zero milliseconds still goes through the event loop, so waiting paints and clicks
    // are handled before the run goes on.
    QCoro::Task<bool> letEventsRun() override {
        // The run's opening as it is after the pause: a supply-port choice meanwhile goes on
        // under a new one, and a report is no procedure of the supply it ends.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        co_return r_.frm_.live();
    }

private:
    FrmMainRecords& r_;
};

FrmMainRecords::FrmMainRecords(FrmMain& frm, TestGrid& gridV, TestGrid& gridC)
    : frm_(frm), gridV_(gridV), gridC_(gridC), pageFactory_(platform::printerOrPdfPage) {}

FrmMainRecords::~FrmMainRecords() = default;

void FrmMainRecords::showMessage(const QString& text) const {
    platform::dialogs().message(frm_.windowWidget(), text, kTitle);
}

OutLimits FrmMainRecords::outLimits() const {
    const auto& s = frm_.state;
    return {s.VLimitOutDn, s.VLimitOutUp, s.CLimitOutDn, s.CLimitOutUp};
}

// Read anew at each call, with the date of that moment: a test begun before midnight and saved
// after it carries the later day. Without a view the header texts stay empty, while rating, mode
// and date are still filled in.
RecordInputs FrmMainRecords::recordInputs() const {
    RecordInputs in;
    if (const cw::FrmMainView* v = frm_.view()) {
        in.header = {.clientModel = v->headerText(cw::kClientModelBox),
                     .equipment = v->headerText(cw::kEquipmentBox),
                     .ambient = v->headerText(cw::kAmbientBox),
                     .tester = v->headerText(cw::kTesterBox),
                     .serial = v->headerText(cw::kSerialBox)};
    }
    in.ratedVolt = frm_.state.RatedVolt;
    in.ratedCurr = frm_.state.RatedCurr;
    in.mode = cw::modeNumber(frm_.state.Mode);
    in.today = QDate::currentDate();
    return in;
}

// ---- Test records ----

std::optional<QString> FrmMainRecords::SaveSnRecord() {
    // The result is turned round for the caller: no value means the record was saved, a text is
    // the database's error message.
    platform::db::Error error;
    if (!saveSnRecord(frm_.Db.get(), recordInputs(), &error))
        return error.message;
    return std::nullopt;
}

// A model that comes back replaces the text in the client model box, even when it is an empty
// text; a failure leaves the box alone and returns the message.
std::optional<QString> FrmMainRecords::LookupClientModel() {
    cw::FrmMainView* v = frm_.view();
    // Without a database (mode 3) the lookup fails at its first step: nothing changes.
    if (!v || !frm_.Db)
        return std::nullopt;
    platform::db::Error error;
    const std::optional<QString> model =
        lookupClientModel(frm_.Db.get(), v->headerText(cw::kSerialBox), &error);
    if (!model)
        return error.message;
    v->setHeaderText(cw::kClientModelBox, *model);
    return std::nullopt;
}

// The record joins two moments: the spot rows come from the report handed in, the header, rating
// and date from the window now, and the verdict from state.Passed. A header edited after the
// report was gathered is therefore stored as edited.
bool FrmMainRecords::StoreTestRecord(const ReportInputs& report, QString* error) {
    platform::db::Error dbError;
    if (storeTestRecord(frm_.Db.get(), recordInputs(), frm_.state.Passed, report.voltage,
                        report.current, &dbError))
        return true;
    if (error)
        *error = dbError.message;
    return false;
}

// ---- Stored-test browsing ----

bool FrmMainRecords::serialEntrySelected() const {
    const TestAreaView* v = frm_.testAreaView();
    return v && v->storedSerialChosen();
}

QCoro::Task<> FrmMainRecords::Check_SNs_Click() {
    TestAreaView* v = frm_.testAreaView();
    if (!v)
        co_return;
    // A test area view is taken to imply a window view, so view() is used here without a check of
    // its own.
    const bool checked = frm_.view()->browsingStoredTest();
    // Print needs both the check and a chosen serial, so unchecking the box turns it off here
    // whatever the list shows.
    v->setPrintUsable(checked && serialEntrySelected());
    // The two marks are cleared in both directions, so neither a stored test nor a new one starts
    // with those of the test before.
    frm_.state.VoltPassed = false;
    frm_.state.CurrPassed = false;
    v->showBrowsing(checked);
    if (checked)
        FillStoredSerialList();
    else
        co_await frm_.CmbCommPort_Click(); // back to the supply on the port
}

void FrmMainRecords::FillStoredSerialList() {
    TestAreaView* v = frm_.testAreaView();
    if (!v)
        return;
    platform::db::Error error;
    // A filled list has no entry chosen yet.
    v->showStoredSerials(storedSerialList(frm_.Db.get(), &error));
}

// Loading goes by the text in the box, while Print depends on storedSerialChosen. A serial can
// thus be looked up by its text, also with Enter, while Print stays off.
void FrmMainRecords::Cmb_SNs_Click() {
    TestAreaView* v = frm_.testAreaView();
    if (!v)
        return;
    v->setPrintUsable(frm_.view()->browsingStoredTest() && serialEntrySelected());
    loadStoredTest(v->storedSerialText());
}

void FrmMainRecords::Cmb_SNs_KeyUp(int key) {
    if (key == platform::kKeyEnter)
        Cmb_SNs_Click();
}

// Errors of the database skip the step they stop and leave what it would have changed.
void FrmMainRecords::loadStoredTest(const QString& serial) {
    TestAreaView* v = frm_.testAreaView();
    cw::FrmMainView* w = frm_.view();
    if (!v || !w)
        return;
    auto& state = frm_.state;
    platform::db::Error error;
    // Header and spots come from two separate queries. Without a record, the header, rating and
    // verdict keep their former values and the spots are still looked for.
    if (const auto record = findStoredRecord(frm_.Db.get(), serial, &error)) {
        w->setHeaderText(cw::kClientModelBox, record->header.clientModel);
        w->setHeaderText(cw::kEquipmentBox, record->header.equipment);
        w->setHeaderText(cw::kAmbientBox, record->header.ambient);
        w->setHeaderText(cw::kTesterBox, record->header.tester);
        w->setHeaderText(cw::kSerialBox, record->header.serial);
        // A rating missing from the record leaves the one already in the state; the model index,
        // rating text and caption below are then worked out from that one.
        if (record->ratedVolt)
            state.RatedVolt = *record->ratedVolt;
        if (record->ratedCurr)
            state.RatedCurr = *record->ratedCurr;
        state.Passed = record->passed;
        // Taken back from the boxes, so that the state agrees with what the window shows; the
        // serial is trimmed in the state but not in its box.
        state.ClientModel = w->headerText(cw::kClientModelBox);
        state.SerialNumber = w->headerText(cw::kSerialBox).trimmed();
        state.ResultsShown = true;
    }
    const auto spots = loadStoredSpots(frm_.Db.get(), serial, outLimits(), &error);
    if (!spots)
        return;
    const int n = int(spots->voltage.size());
    // A negative index means that the list has no entry for this count: the choice then stays as
    // it is and the rows are loaded all the same.
    if (const int index = spotCountIndex(v->spotCountTexts(), n); index >= 0) {
        w->selectSpotCount(index);
        // The list's own handling, which does nothing while browsing.
        platform::startDetached("FrmMain.CmbSpots_Click", frm_.CmbSpots_Click());
        // The handler starts running inside the call above, so the window is asked for again
        // before its views are used further.
        if (!frm_.testAreaView())
            return;
    }
    // A test without spots ends here: grids, model index, layout and caption stay as they were.
    if (n < 1)
        return;
    w->setTestGridVisible(cw::TestQuantity::Voltage, false);
    w->setTestGridVisible(cw::TestQuantity::Current, false);
    loadSpotRows(gridV_, spots->voltage);
    loadSpotRows(gridC_, spots->current);
    frm_.setModelIndex(storedModelIndex(state.RatedVolt));
    // Shown before ArrangeTestPanels runs, because that reads the voltage grid's visibility and
    // applies the result to both grids.
    w->setTestGridVisible(cw::TestQuantity::Voltage, true);
    w->setTestGridVisible(cw::TestQuantity::Current, true);
    gridV_.setCurrentRow(kFirstDataRow);
    gridC_.setCurrentRow(kFirstDataRow);
    frm_.ArrangeTestPanels();
    state.RatingText = storedRatingText(state.RatedVolt, state.RatedCurr);
    w->setWindowCaption(cw::ratingCaption(state.RatingText));
}

QCoro::Task<> FrmMainRecords::CmdReadSN_Click() {
    // Another procedure has the supply: the button does nothing meanwhile.
    if (frm_.supplyProcedureUnderWay())
        co_return;
    // Named, so that it lives in the coroutine's frame until the read has ended; an unnamed
    // temporary would be gone before the first wait.
    const FrmMain::ProcedureUnderWay read(frm_, FrmMain::SupplyProcedure::Brief);
    co_await frm_.ReadSerialNumber();
}

// ---- Test statistics ----

void FrmMainRecords::CekReport_Click() {
    TestAreaView* v = frm_.testAreaView();
    if (!v)
        return;
    const bool shown = v->statisticsChecked();
    v->showStatisticsPanel(shown);
    if (!shown)
        return;
    // The order gives the filters their meaning: list 0 is filled from the first column and list 1
    // from the second, and Cmd3_Click reads them back by the same numbers as client model and
    // tester.
    const QString columns[2] = {QStringLiteral("ModelClt"), QStringLiteral("TestByP31")};
    for (int i = 0; i < 2; ++i) {
        platform::db::Error error;
        v->showStatisticsFilter(i, statisticsFilterList(frm_.Db.get(), columns[i], &error));
    }
    // Both ends of the range become today, so opening the panel shows that one day and replaces a
    // range entered earlier.
    for (int i = 0; i < 2; ++i)
        v->setDateText(i, todayText());
    Cmd3_Click();
    // Cmd3_Click can put up a message box, and the window may close meanwhile, so the view is
    // fetched anew.
    if (TestAreaView* again = frm_.testAreaView())
        again->raiseStatisticsPanel();
}

void FrmMainRecords::Cmd3_Click() {
    TestAreaView* v = frm_.testAreaView();
    if (!v)
        return;
    const QLocale locale;
    const auto fail = [&](const QString& message) {
        v->revealStatisticsTable();
        showMessage(message);
    };

    std::array<QDate, 2> dates;
    // The fields are handled in turn and rewritten in the locale's short form once understood:
    // with a good first date and a bad second one, the first is already rewritten when the message
    // appears, and no query runs.
    for (int i = 0; i < 2; ++i) {
        const QString text = v->dateText(i);
        const std::optional<QDate> date = parseDateText(text, locale);
        if (!date)
            return fail(QStringLiteral("\"%1\" is not a date.").arg(text));
        dates[size_t(i)] = *date;
        v->setDateText(i, locale.toString(*date, shortDateFormat(locale)));
    }
    StatisticsFilter filter{.first = dates[0], .last = dates[1]};
    // An empty choice leaves the filter unset, so no empty text is handed on as a value to match;
    // the same goes for the tester.
    if (const QString model = v->statisticsFilter(0); !model.isEmpty())
        filter.clientModel = model;
    if (const QString tester = v->statisticsFilter(1); !tester.isEmpty())
        filter.tester = tester;
    platform::db::Error error;
    const auto rows = queryStatistics(frm_.Db.get(), filter, locale, &error);
    if (!rows)
        return fail(error.message);

    // The six texts follow the order of kStatisticsColumns; a column added there needs its cell
    // here at the same place.
    std::vector<QStringList> cells;
    for (const StatisticsRow& row : *rows)
        cells.push_back({row.serial, row.date, row.tester, row.consumption, row.pass, row.times});
    v->showStatistics(kStatisticsColumns, cells, statisticsSummary(*rows));
}

void FrmMainRecords::TxtDate_GotFocus(int index) {
    if (TestAreaView* v = frm_.testAreaView())
        v->selectDateText(index);
}

void FrmMainRecords::TxtDate_KeyUp(int index, int key) {
    TestAreaView* v = frm_.testAreaView();
    if (!v || key != platform::kKeyEnter)
        return;
    v->focusAfterDate(index);
}

// ---- The calibration report ----

ReportInputs FrmMainRecords::reportInputs() const {
    const auto& state = frm_.state;
    ReportInputs in;
    if (const cw::FrmMainView* v = frm_.view()) {
        in.clientModel = v->headerText(cw::kClientModelBox);
        in.serial = v->headerText(cw::kSerialBox);
    }
    // These three come from the state, whereas recordInputs takes ambient, equipment and tester
    // from the header boxes. Client model and serial are read from the boxes in both.
    in.ambientText = state.AmbientText;
    in.equipmentText = state.EquipmentText;
    in.testerText = state.TesterText;
    in.passed = state.Passed;
    if (const cw::FrmMainView* v = frm_.view(); v && frm_.testAreaView())
        in.spotsText = v->spotCountText();
    in.dateText = todayText();
    in.voltage = spotRows(gridV_);
    in.current = spotRows(gridC_);
    in.modelIndex = state.ModelIndex;
    in.ratedVolt = state.RatedVolt;
    return in;
}

QCoro::Task<> FrmMainRecords::CmdPrint_Click() {
    // The host lives in this coroutine's frame and so stays valid over the waits of the run.
    // printing_ is a member instead, so that a second click, which gets a frame and a host of its
    // own, meets the same flag.
    PrintHost host(*this);
    co_await printReportCommand(host, printing_);
}

// The test area's calls that the records answer.

QCoro::Task<> FrmMainTestArea::Check_SNs_Click() {
    co_await records_.Check_SNs_Click();
}

void FrmMainTestArea::Cmb_SNs_Click() {
    records_.Cmb_SNs_Click();
}

void FrmMainTestArea::Cmb_SNs_KeyUp(int key) {
    records_.Cmb_SNs_KeyUp(key);
}

QCoro::Task<> FrmMainTestArea::CmdReadSN_Click() {
    co_await records_.CmdReadSN_Click();
}

void FrmMainTestArea::CekReport_Click() {
    records_.CekReport_Click();
}

void FrmMainTestArea::Cmd3_Click() {
    records_.Cmd3_Click();
}

void FrmMainTestArea::TxtDate_GotFocus(int index) {
    records_.TxtDate_GotFocus(index);
}

void FrmMainTestArea::TxtDate_KeyUp(int index, int key) {
    records_.TxtDate_KeyUp(index, key);
}

std::optional<QString> FrmMainTestArea::LookupClientModel() {
    return records_.LookupClientModel();
}

std::optional<QString> FrmMainTestArea::SaveSnRecord() {
    return records_.SaveSnRecord();
}

QCoro::Task<> FrmMainTestArea::CmdPrint_Click() {
    co_await records_.CmdPrint_Click();
}

} // namespace calibration_records
