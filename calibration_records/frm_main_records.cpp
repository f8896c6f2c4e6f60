// The window's test records, stored-test browsing, test statistics and the print command.

#include "calibration_records/frm_main_records.h"

#include "calibration_records/frm_main_test_area.h"

#include "calibration_records/test_statistics.h"
#include "calibration_wizard/frm_main_window.h"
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
using calibration_wizard::FrmMainWindow;
namespace cw = calibration_wizard;

namespace {

const QString kTitle = QStringLiteral("Trimwell");
constexpr int kStatusMessageMs = 20000; // the PDF path stays this long in the status bar

// FGrid3's columns: header and width in twips.
struct StatisticsColumn {
    const char* header;
    double width;
};
constexpr StatisticsColumn kStatisticsColumns[] = {
    {"SN", 1200},         {"Date", 940}, {"Test By", 900},
    {"Consume(m)", 1000}, {"Pass", 450}, {"Times", 540},
};

QString todayText() {
    const QLocale locale;
    return locale.toString(QDate::currentDate(), shortDateFormat(locale));
}

bool isEnter(const QKeyEvent* key) {
    return platform::isEnterKey(key->key());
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
            for (int i = 0; i < cw::kHeaderBoxes; ++i)
                boxes[size_t(i)] = v->headerText(i);
        }
        return boxes;
    }
    QString spotsText() const override {
        const FrmMainWindow* w = r_.window();
        return w ? w->CmbSpots->currentText() : QString();
    }
    QString serialNumber() const override { return r_.frm_.state.SerialNumber; }
    bool browsing() const override {
        const FrmMainWindow* w = r_.window();
        return w && w->Check_SNs->isChecked();
    }
    ReportInputs reportInputs() const override { return r_.reportInputs(); }
    void setBusyCursor(bool busy) override {
        if (cw::FrmMainView* v = r_.frm_.view())
            v->setBusyCursor(busy);
    }
    void focusHeaderBox(int box) override {
        if (FrmMainWindow* w = r_.window())
            w->TxtH[size_t(box)]->setFocus();
    }
    void showMessage(const QString& text) override { r_.showMessage(text); }
    void showStatus(const QString& text) override {
        if (FrmMainWindow* w = r_.window())
            w->StatusBar1->showMessage(text, kStatusMessageMs);
    }
    bool storeTestRecord(const ReportInputs& report, QString* error) override {
        return r_.StoreTestRecord(report, error);
    }
    std::unique_ptr<platform::PrintedPage> openReportPage(const QString& serial) override {
        return r_.pageFactory_(
            platform::PdfPrintout{r_.frm_.settings.printoutFolder, reportPrintoutName(serial)});
    }
    QCoro::Task<bool> letEventsRun() override {
        const supply_session::OpeningToken opening = r_.frm_.opening();
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        co_return opening->live();
    }

private:
    FrmMainRecords& r_;
};

FrmMainRecords::FrmMainRecords(FrmMain& frm, TestGrid& gridV, TestGrid& gridC)
    : frm_(frm), gridV_(gridV), gridC_(gridC), pageFactory_(platform::printerOrPdfPage) {}

FrmMainRecords::~FrmMainRecords() = default;

void FrmMainRecords::connectWindow(FrmMainWindow& w) {
    connect(w.Check_SNs, &QCheckBox::clicked, this,
            [this] { platform::startDetached("FrmMain.Check_SNs_Click", Check_SNs_Click()); });
    w.Cmb_SNs->setInsertPolicy(QComboBox::NoInsert);
    connect(w.Cmb_SNs, &QComboBox::activated, this, [this] { Cmb_SNs_Click(); });
    w.Cmb_SNs->installEventFilter(this);
    if (QLineEdit* edit = w.Cmb_SNs->lineEdit())
        edit->installEventFilter(this);
    connect(w.CmdReadSN, &QPushButton::clicked, this,
            [this] { platform::startDetached("FrmMain.CmdReadSN_Click", CmdReadSN_Click()); });
    connect(w.CekReport, &QCheckBox::clicked, this, [this] { CekReport_Click(); });
    // The statistics panel opens over the charts; it hides what lies behind it.
    w.Frame3->setAutoFillBackground(true);
    connect(w.Cmd3, &QPushButton::clicked, this, [this] { Cmd3_Click(); });
    for (QLineEdit* box : w.TxtDate)
        box->installEventFilter(this);
    connect(w.CmdPrint, &QPushButton::clicked, this,
            [this] { platform::startDetached("FrmMain.CmdPrint_Click", CmdPrint_Click()); });
}

bool FrmMainRecords::eventFilter(QObject* watched, QEvent* event) {
    FrmMainWindow* w = window();
    if (!w)
        return false;
    const auto type = event->type();
    if (watched == w->Cmb_SNs || watched == w->Cmb_SNs->lineEdit()) {
        // Enter loads the typed serial number; the combo box itself adds or selects nothing. The
        // box holds the focus for its edit field, so the keys typed arrive at the box (which
        // hands them to the field directly); a key sent to the field itself comes on to the box
        // when the field leaves it, so the box alone answers a key's release.
        if (type == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event)))
            return true;
        if (type == QEvent::KeyRelease && watched == w->Cmb_SNs) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat())
                Cmb_SNs_KeyUp(isEnter(key) ? platform::kKeyEnter : key->key());
        }
        return false;
    }
    for (int i = 0; i < int(w->TxtDate.size()); ++i) {
        if (watched != w->TxtDate[size_t(i)])
            continue;
        if (type == QEvent::FocusIn)
            TxtDate_GotFocus(i);
        if (type == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat())
                TxtDate_KeyUp(i, isEnter(key) ? platform::kKeyEnter : key->key());
        }
    }
    return false;
}

void FrmMainRecords::showMessage(const QString& text) const {
    platform::dialogs().message(window(), text, kTitle);
}

OutLimits FrmMainRecords::outLimits() const {
    const auto& s = frm_.state;
    return {s.VLimitOutDn, s.VLimitOutUp, s.CLimitOutDn, s.CLimitOutUp};
}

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
    platform::db::Error error;
    if (!saveSnRecord(frm_.Db.get(), recordInputs(), &error))
        return error.message;
    return std::nullopt;
}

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
    const FrmMainWindow* w = window();
    if (!w)
        return false;
    const int index = w->Cmb_SNs->currentIndex();
    return index >= 0 && w->Cmb_SNs->currentText() == w->Cmb_SNs->itemText(index);
}

QCoro::Task<> FrmMainRecords::Check_SNs_Click() {
    FrmMainWindow* w = window();
    if (!w)
        co_return;
    const bool checked = w->Check_SNs->isChecked();
    w->CmdPrint->setVisible(checked && serialEntrySelected());
    frm_.state.VoltPassed = false;
    frm_.state.CurrPassed = false;
    w->Cmb_SNs->setVisible(checked);
    w->Frame2->setEnabled(!checked);
    w->Frame4->setEnabled(!checked);
    w->CmbSpots->setEnabled(!checked);
    if (checked)
        FillStoredSerialList();
    else
        co_await frm_.CmbCommPort_Click(); // back to the supply on the port
}

void FrmMainRecords::FillStoredSerialList() {
    FrmMainWindow* w = window();
    if (!w)
        return;
    platform::db::Error error;
    const QStringList serials = storedSerialList(frm_.Db.get(), &error);
    w->Cmb_SNs->clear();
    w->Cmb_SNs->addItems(serials);
    // A filled list has no entry chosen yet.
    w->Cmb_SNs->setCurrentIndex(-1);
    w->Cmb_SNs->setEditText(QString());
}

void FrmMainRecords::Cmb_SNs_Click() {
    FrmMainWindow* w = window();
    if (!w)
        return;
    w->CmdPrint->setVisible(w->Check_SNs->isChecked() && serialEntrySelected());
    loadStoredTest(w->Cmb_SNs->currentText());
}

void FrmMainRecords::Cmb_SNs_KeyUp(int key) {
    if (key == platform::kKeyEnter)
        Cmb_SNs_Click();
}

// Errors of the database skip the step they stop and leave what it would have changed.
void FrmMainRecords::loadStoredTest(const QString& serial) {
    FrmMainWindow* w = window();
    if (!w)
        return;
    auto& state = frm_.state;
    platform::db::Error error;
    if (const auto record = findStoredRecord(frm_.Db.get(), serial, &error)) {
        w->setHeaderText(cw::kClientModelBox, record->header.clientModel);
        w->setHeaderText(cw::kEquipmentBox, record->header.equipment);
        w->setHeaderText(cw::kAmbientBox, record->header.ambient);
        w->setHeaderText(cw::kTesterBox, record->header.tester);
        w->setHeaderText(cw::kSerialBox, record->header.serial);
        if (record->ratedVolt)
            state.RatedVolt = *record->ratedVolt;
        if (record->ratedCurr)
            state.RatedCurr = *record->ratedCurr;
        state.Passed = record->passed;
        state.ClientModel = w->headerText(cw::kClientModelBox);
        state.SerialNumber = w->headerText(cw::kSerialBox).trimmed();
        state.ResultsShown = true;
    }
    const auto spots = loadStoredSpots(frm_.Db.get(), serial, outLimits(), &error);
    if (!spots)
        return;
    const int n = int(spots->voltage.size());
    QStringList counts;
    for (int i = 0; i < w->CmbSpots->count(); ++i)
        counts << w->CmbSpots->itemText(i);
    if (const int index = spotCountIndex(counts, n); index >= 0) {
        w->CmbSpots->setCurrentIndex(index);
        // The list's own handling, which does nothing while browsing.
        platform::startDetached("FrmMain.CmbSpots_Click", frm_.CmbSpots_Click());
        if (!window())
            return;
    }
    if (n < 1)
        return;
    w->FGridV->hide();
    w->FGridC->hide();
    loadSpotRows(gridV_, spots->voltage);
    loadSpotRows(gridC_, spots->current);
    frm_.setModelIndex(storedModelIndex(state.RatedVolt));
    w->FGridV->show();
    w->FGridC->show();
    gridV_.setCurrentRow(kFirstDataRow);
    gridC_.setCurrentRow(kFirstDataRow);
    frm_.ArrangeTestPanels();
    state.RatingText = storedRatingText(state.RatedVolt, state.RatedCurr);
    w->setWindowCaption(cw::ratingCaption(state.RatingText));
}

QCoro::Task<> FrmMainRecords::CmdReadSN_Click() {
    // An EEPROM editor transfer has the supply: the button does nothing meanwhile.
    if (frm_.editorTransferUnderWay())
        co_return;
    co_await frm_.ReadSerialNumber();
}

// ---- Test statistics ----

void FrmMainRecords::CekReport_Click() {
    FrmMainWindow* w = window();
    if (!w)
        return;
    const bool shown = w->CekReport->isChecked();
    w->Frame3->setVisible(shown);
    if (!shown)
        return;
    const QString columns[2] = {QStringLiteral("ModelClt"), QStringLiteral("TestByP31")};
    for (int i = 0; i < 2; ++i) {
        platform::db::Error error;
        QComboBox* list = w->Cmb3[size_t(i)];
        list->clear();
        list->addItems(statisticsFilterList(frm_.Db.get(), columns[i], &error));
        if (list->count() > 0)
            list->setCurrentIndex(0);
    }
    for (QLineEdit* box : w->TxtDate)
        box->setText(todayText());
    Cmd3_Click();
    if (FrmMainWindow* again = window())
        again->Frame3->raise();
}

void FrmMainRecords::Cmd3_Click() {
    FrmMainWindow* w = window();
    if (!w)
        return;
    QTableWidget* grid = w->FGrid3;
    const QLocale locale;
    const auto fail = [&](const QString& message) {
        grid->show();
        showMessage(message);
    };

    std::array<QDate, 2> dates;
    for (size_t i = 0; i < 2; ++i) {
        const QString text = w->TxtDate[i]->text();
        const std::optional<QDate> date = parseDateText(text, locale);
        if (!date)
            return fail(QStringLiteral("\"%1\" is not a date.").arg(text));
        dates[i] = *date;
        w->TxtDate[i]->setText(locale.toString(*date, shortDateFormat(locale)));
    }
    StatisticsFilter filter{.first = dates[0], .last = dates[1]};
    if (w->Cmb3[0]->currentIndex() > 0)
        filter.clientModel = w->Cmb3[0]->currentText();
    if (w->Cmb3[1]->currentIndex() > 0)
        filter.tester = w->Cmb3[1]->currentText();
    platform::db::Error error;
    const auto rows = queryStatistics(frm_.Db.get(), filter, locale, &error);
    if (!rows)
        return fail(error.message);

    grid->hide();
    grid->clear();
    grid->setColumnCount(int(std::size(kStatisticsColumns)));
    grid->verticalHeader()->hide();
    QStringList headers;
    for (int c = 0; c < int(std::size(kStatisticsColumns)); ++c) {
        headers << QString::fromLatin1(kStatisticsColumns[c].header);
        grid->setColumnWidth(c, platform::twipsToPixelsRounded(kStatisticsColumns[c].width));
    }
    grid->setHorizontalHeaderLabels(headers);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->setRowCount(0);
    for (const StatisticsRow& row : *rows) {
        const int r = grid->rowCount();
        grid->insertRow(r);
        const QString cells[] = {row.serial,      row.date, row.tester,
                                 row.consumption, row.pass, row.times};
        for (int c = 0; c < int(std::size(cells)); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignCenter);
            grid->setItem(r, c, item);
        }
    }
    platform::fitTableTexts(grid);
    w->LBTotal->setText(statisticsSummary(*rows));
    platform::fitText(w->LBTotal);
    grid->show();
}

void FrmMainRecords::TxtDate_GotFocus(int index) {
    if (FrmMainWindow* w = window())
        w->TxtDate[size_t(index)]->selectAll();
}

void FrmMainRecords::TxtDate_KeyUp(int index, int key) {
    FrmMainWindow* w = window();
    if (!w || key != platform::kKeyEnter)
        return;
    if (index == 0)
        w->TxtDate[1]->setFocus();
    else
        w->Cmd3->setFocus();
}

// ---- The calibration report ----

ReportInputs FrmMainRecords::reportInputs() const {
    const auto& state = frm_.state;
    ReportInputs in;
    if (const cw::FrmMainView* v = frm_.view()) {
        in.clientModel = v->headerText(cw::kClientModelBox);
        in.serial = v->headerText(cw::kSerialBox);
    }
    in.ambientText = state.AmbientText;
    in.equipmentText = state.EquipmentText;
    in.testerText = state.TesterText;
    in.passed = state.Passed;
    if (const FrmMainWindow* w = window())
        in.spotsText = w->CmbSpots->currentText();
    in.dateText = todayText();
    in.voltage = spotRows(gridV_);
    in.current = spotRows(gridC_);
    in.modelIndex = state.ModelIndex;
    in.ratedVolt = state.RatedVolt;
    return in;
}

QCoro::Task<> FrmMainRecords::CmdPrint_Click() {
    PrintHost host(*this);
    co_await printReportCommand(host, printing_);
}

// The test area's calls that the records answer.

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
