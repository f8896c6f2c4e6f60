// The window's side of ResultsView and TestAreaView: what the verification, the test area and
// the records show and read, and which of their handlers each of their controls' events runs.

#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/frm_main_window.h"
#include "calibration_wizard/twips_geometry.h"
#include "platform/detached_task.h"
#include "platform/fitted_text.h"
#include "platform/key_codes.h"
#include "platform/twips_colour.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

#include <initializer_list>

namespace calibration_wizard {

namespace {

// Turns a key that isEnterKey() accepts into the single code kKeyEnter, so a handler has one value
// to test for; other keys keep their Qt code.
int testAreaKeyCode(const QKeyEvent* key) {
    return platform::isEnterKey(key->key()) ? platform::kKeyEnter : key->key();
}

} // namespace

// ---- ResultsView ----

void FrmMainWindow::setTestGridVisible(TestQuantity grid, bool visible) {
    (grid == TestQuantity::Voltage ? FGridV : FGridC)->setVisible(visible);
}

bool FrmMainWindow::testGridsLeftOfChartPanels() const {
    // FGridC stands for both grids, and only left edges are compared. The grid must begin further
    // left than both panels; an edge equal to either gives false.
    const double left = twipsGeometry(FGridC).left();
    return left < twipsGeometry(PB[0]).left() && left < twipsGeometry(PB[1]).left();
}

void FrmMainWindow::showResultsMaximised() {
    // The list's type is spelled out because tables and frames are different pointer types, from
    // which none could be deduced. PVV and PCV lie inside PB[0] and PB[1], so they appear on
    // screen only while those panels are shown too.
    for (QWidget* shown : std::initializer_list<QWidget*>{FGridC, FGridV, PVV, PCV})
        shown->show();
    // Adding the flag to the current state keeps the other state flags as they are.
    setWindowState(windowState() | Qt::WindowMaximized);
}

QString FrmMainWindow::spotCountText() const {
    return CmbSpots->currentText();
}

bool FrmMainWindow::browsingStoredTest() const {
    // The check box itself is the record of the browsing state; the window keeps no separate flag
    // that could disagree with it.
    return Check_SNs->isChecked();
}

void FrmMainWindow::focusHeaderBox(int box) {
    // box must be 0 to 4, since std::array's operator[] does not check its index.
    TxtH[size_t(box)]->setFocus();
}

void FrmMainWindow::showPassingStatus(const QString& text, int milliseconds) {
    // While the message shows, Qt hides the bar's ordinary panels and brings them back when the
    // time is up. A time of 0 leaves the message until it is cleared or replaced.
    StatusBar1->showMessage(text, milliseconds);
}

// ---- TestAreaView ----

QTableWidget* FrmMainWindow::testGridTable(TestQuantity grid) {
    return grid == TestQuantity::Voltage ? FGridV : FGridC;
}

QWidget* FrmMainWindow::chartBox(TestQuantity chart) {
    return chart == TestQuantity::Voltage ? PVV : PCV;
}

// The one place that ties a part to its widget; the geometry, visibility and spot label methods
// all go through it. The switch has no default, so a compiler can warn when a new part lacks a
// case.
QWidget* FrmMainWindow::part(TestAreaPart part) const {
    switch (part) {
    case TestAreaPart::VoltagePanel:
        return PB[0];
    case TestAreaPart::CurrentPanel:
        return PB[1];
    case TestAreaPart::VoltageChart:
        return PVV;
    case TestAreaPart::CurrentChart:
        return PCV;
    case TestAreaPart::VoltageUpperLimit:
        return LV[0];
    case TestAreaPart::VoltageLowerLimit:
        return LV[1];
    case TestAreaPart::CurrentUpperLimit:
        return LC[0];
    case TestAreaPart::CurrentLowerLimit:
        return LC[1];
    case TestAreaPart::VoltageZero:
        return LVA;
    case TestAreaPart::CurrentZero:
        return LCA;
    case TestAreaPart::VoltageFirstSpot:
        return LVT[0];
    case TestAreaPart::VoltageLastSpot:
        return LVT[1];
    case TestAreaPart::CurrentFirstSpot:
        return LCT[0];
    case TestAreaPart::CurrentLastSpot:
        return LCT[1];
    case TestAreaPart::VoltageGrid:
        return FGridV;
    case TestAreaPart::CurrentGrid:
        return FGridC;
    case TestAreaPart::WizardFrame:
        return Frame2;
    case TestAreaPart::HeaderFrame:
        return Frame4;
    }
    // Reached only by a value without a case. The methods that call part() use the pointer without
    // a test, so each part they are given needs a case above.
    return nullptr;
}

QRectF FrmMainWindow::partTwips(TestAreaPart p) const {
    return twipsGeometry(part(p));
}

void FrmMainWindow::setPartTwips(TestAreaPart p, const QRectF& twips) {
    setTwipsGeometry(part(p), twips);
}

bool FrmMainWindow::partShown(TestAreaPart p) const {
    // isHidden() tells whether this part itself is hidden. isVisible() would also be false while
    // the panel around it or the window is not shown.
    return !part(p)->isHidden();
}

void FrmMainWindow::setPartShown(TestAreaPart p, bool shown) {
    part(p)->setVisible(shown);
}

QLineEdit* FrmMainWindow::limitBox(TestQuantity chart, int box) const {
    // Box 0 is the upper limit and box 1 the lower, as in part().
    return (chart == TestQuantity::Voltage ? LV : LC)[size_t(box)];
}

QString FrmMainWindow::limitText(TestQuantity chart, int box) const {
    return limitBox(chart, box)->text();
}

void FrmMainWindow::setLimitText(TestQuantity chart, int box, const QString& text) {
    QLineEdit* edit = limitBox(chart, box);
    edit->setText(text);
    // The fitting done while building was for the old text, so a new one is fitted again.
    platform::fitText(edit);
}

void FrmMainWindow::selectLimitText(TestQuantity chart, int box) {
    limitBox(chart, box)->selectAll();
}

void FrmMainWindow::setSpotLabel(TestAreaPart label, const QString& caption) {
    // The cast is unchecked: the part must be one whose widget is a QLabel, as the first and last
    // spot labels are.
    auto* shown = static_cast<QLabel*>(part(label));
    shown->setText(caption);
    QRectF r = twipsGeometry(shown);
    // Makes the label as wide as its text in its current font. Left edge, top and height stay, so
    // a longer caption moves the right edge.
    r.setWidth(platform::pixelsToTwips(shown->fontMetrics().horizontalAdvance(caption)));
    setTwipsGeometry(shown, r);
}

double FrmMainWindow::zeroLabelTextHeight(TestQuantity chart) const {
    const QLabel* zero = chart == TestQuantity::Voltage ? LVA : LCA;
    // This is the height of a line of text in the label's font, which can differ from the height
    // of the label.
    return platform::pixelsToTwips(zero->fontMetrics().height());
}

void FrmMainWindow::focusAwayFromTestArea() {
    Picture1->setFocus();
}

void FrmMainWindow::showStoredSerials(const QStringList& serials) {
    Cmb_SNs->clear();
    Cmb_SNs->addItems(serials);
    // addItems() on the emptied list selects the first serial number; without this reset
    // storedSerialChosen() would be true before the user had picked one.
    Cmb_SNs->setCurrentIndex(-1);
    Cmb_SNs->setEditText(QString());
}

QString FrmMainWindow::storedSerialText() const {
    return Cmb_SNs->currentText();
}

bool FrmMainWindow::storedSerialChosen() const {
    const int index = Cmb_SNs->currentIndex();
    // Typing over a chosen entry leaves the current index where it was, so the index alone is not
    // enough. With "123" chosen and then shortened to "12", the index still points at "123", the
    // texts differ and the result is false.
    return index >= 0 && Cmb_SNs->currentText() == Cmb_SNs->itemText(index);
}

void FrmMainWindow::setPrintUsable(bool usable) {
    CmdPrint->setVisible(usable);
}

void FrmMainWindow::showBrowsing(bool browsing) {
    Cmb_SNs->setVisible(browsing);
    Frame2->setEnabled(!browsing);
    Frame4->setEnabled(!browsing);
    // The spot list has a second condition: when browsing ends while a supply procedure is under
    // way, it stays disabled. If FrmMain is already gone, no procedure counts as running.
    CmbSpots->setEnabled(!browsing && !(frm_ && frm_->supplyProcedureUnderWay()));
}

QStringList FrmMainWindow::spotCountTexts() const {
    QStringList counts;
    for (int i = 0; i < CmbSpots->count(); ++i)
        counts << CmbSpots->itemText(i);
    return counts;
}

bool FrmMainWindow::statisticsChecked() const {
    return CekReport->isChecked();
}

void FrmMainWindow::showStatisticsPanel(bool shown) {
    Frame3->setVisible(shown);
}

void FrmMainWindow::raiseStatisticsPanel() {
    Frame3->raise();
}

void FrmMainWindow::showStatisticsFilter(int list, const QStringList& entries) {
    QComboBox* filter = Cmb3[size_t(list)];
    filter->clear();
    filter->addItems(entries);
    // An empty list keeps the index -1; otherwise the first entry, which statisticsFilter() treats
    // as no filter, is selected.
    if (filter->count() > 0)
        filter->setCurrentIndex(0);
}

QString FrmMainWindow::statisticsFilter(int list) const {
    const QComboBox* filter = Cmb3[size_t(list)];
    // Both no selection (-1) and the first entry (0) give an empty string. With the entries "All",
    // "A" and "B", choosing "A" returns "A" and choosing "All" returns an empty string.
    return filter->currentIndex() > 0 ? filter->currentText() : QString();
}

QString FrmMainWindow::dateText(int box) const {
    return TxtDate[size_t(box)]->text();
}

void FrmMainWindow::setDateText(int box, const QString& text) {
    TxtDate[size_t(box)]->setText(text);
}

void FrmMainWindow::selectDateText(int box) {
    TxtDate[size_t(box)]->selectAll();
}

void FrmMainWindow::focusAfterDate(int box) {
    // The focus goes from the first date to the second, and from there to the OK button.
    if (box == 0)
        TxtDate[1]->setFocus();
    else
        Cmd3->setFocus();
}

void FrmMainWindow::showStatistics(const std::vector<StatisticsColumn>& columns,
                                   const std::vector<QStringList>& rows, const QString& summary) {
    QTableWidget* grid = FGrid3;
    // Hidden while it is filled, so that the partly built table is not drawn; it is shown again at
    // the end.
    grid->hide();
    grid->clear();
    // The columns must exist before their widths are set in the loop below.
    grid->setColumnCount(int(columns.size()));
    grid->verticalHeader()->hide();
    QStringList headers;
    for (int c = 0; c < int(columns.size()); ++c) {
        headers << columns[size_t(c)].header;
        grid->setColumnWidth(c, platform::twipsToPixelsRounded(columns[size_t(c)].width));
    }
    grid->setHorizontalHeaderLabels(headers);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // clear() empties the cells but keeps the row count. Without this, the rows of an earlier
    // report would remain as blank rows above the new ones.
    grid->setRowCount(0);
    for (const QStringList& cells : rows) {
        const int r = grid->rowCount();
        grid->insertRow(r);
        for (int c = 0; c < int(cells.size()); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignCenter);
            // The table takes ownership of the item. A row with fewer cells than there are columns
            // leaves the rest blank.
            grid->setItem(r, c, item);
        }
    }
    // Runs once all cells and headings are in, so that the fitting covers the complete table.
    platform::fitTableTexts(grid);
    LBTotal->setText(summary);
    platform::fitText(LBTotal);
    grid->show();
}

void FrmMainWindow::revealStatisticsTable() {
    FGrid3->show();
}

// ---- Events of the test area's and the records' controls ----

void FrmMainWindow::connectTestAreaHandlers() {
    // Looks frm_ up at each signal instead of once on connecting, and gives null after FrmMain is
    // destroyed; each handler below therefore tests the result.
    const auto area = [this]() -> TestAreaCalls* { return frm_ ? &frm_->testArea() : nullptr; };
    // Handlers whose call yields a task are passed to startDetached() under a name; the others,
    // such as Cmb_SNs_Click(), are plain calls that finish before the signal returns.
    connect(Check_SNs, &QCheckBox::clicked, this, [area] {
        if (TestAreaCalls* a = area())
            platform::startDetached("FrmMain.Check_SNs_Click", a->Check_SNs_Click());
    });
    // The list adds or selects nothing itself: Enter loads the typed serial number.
    Cmb_SNs->setInsertPolicy(QComboBox::NoInsert);
    // activated comes only from a choice by the user, so filling or resetting the list in
    // showStoredSerials() does not run the handler.
    connect(Cmb_SNs, &QComboBox::activated, this, [area] {
        if (TestAreaCalls* a = area())
            a->Cmb_SNs_Click();
    });
    // The box and its edit field are separate objects and key events can reach either, so both are
    // watched.
    Cmb_SNs->installEventFilter(this);
    if (QLineEdit* edit = Cmb_SNs->lineEdit())
        edit->installEventFilter(this);
    connect(CmdReadSN, &QPushButton::clicked, this, [area] {
        if (TestAreaCalls* a = area())
            platform::startDetached("FrmMain.CmdReadSN_Click", a->CmdReadSN_Click());
    });
    connect(CekReport, &QCheckBox::clicked, this, [area] {
        if (TestAreaCalls* a = area())
            a->CekReport_Click();
    });
    // The statistics panel opens over the charts; it hides what lies behind it.
    Frame3->setAutoFillBackground(true);
    connect(Cmd3, &QPushButton::clicked, this, [area] {
        if (TestAreaCalls* a = area())
            a->Cmd3_Click();
    });
    for (QLineEdit* box : TxtDate)
        box->installEventFilter(this);
    connect(CmdPrint, &QPushButton::clicked, this, [area] {
        if (TestAreaCalls* a = area())
            platform::startDetached("FrmMain.CmdPrint_Click", a->CmdPrint_Click());
    });
    for (QLineEdit* box : {LV[0], LV[1], LC[0], LC[1]})
        box->installEventFilter(this);
}

// Only a press of Enter in the serial number list returns true and stops there. In the other cases
// the result is false, even after a handler has run, so the control still processes its own event.
bool FrmMainWindow::testAreaEvent(QObject* watched, QEvent* event) {
    if (!frm_)
        return false;
    TestAreaCalls& area = frm_->testArea();
    const auto type = event->type();
    // Non-null only for a key press or release, so key may be used only after type has been
    // tested.
    const auto* key = type == QEvent::KeyPress || type == QEvent::KeyRelease
                          ? static_cast<QKeyEvent*>(event)
                          : nullptr;
    if (watched == Cmb_SNs || watched == Cmb_SNs->lineEdit()) {
        // Enter loads the typed serial number; the combo box itself adds or selects nothing. The
        // box holds the focus for its edit field, so the keys typed arrive at the box (which
        // hands them to the field directly); a key sent to the field itself comes on to the box
        // when the field leaves it, so the box alone answers a key's release.
        if (type == QEvent::KeyPress && platform::isEnterKey(key->key()))
            return true;
        // A key held down produces repeated release events; skipping them gives one call for each
        // real release.
        if (type == QEvent::KeyRelease && watched == Cmb_SNs && !key->isAutoRepeat())
            area.Cmb_SNs_KeyUp(testAreaKeyCode(key));
        return false;
    }
    for (int i = 0; i < int(TxtDate.size()); ++i) {
        if (watched != TxtDate[size_t(i)])
            continue;
        if (type == QEvent::FocusIn)
            area.TxtDate_GotFocus(i);
        if (type == QEvent::KeyRelease && !key->isAutoRepeat())
            area.TxtDate_KeyUp(i, testAreaKeyCode(key));
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        // Picks the quantity for index i. If watched is LC[1], the round for i = 0 is skipped, and
        // at i = 1 volts is false, so the LC handlers run with 1.
        const bool volts = watched == LV[size_t(i)];
        if (!volts && watched != LC[size_t(i)])
            continue;
        switch (type) {
        case QEvent::FocusIn:
            volts ? area.LV_GotFocus(i) : area.LC_GotFocus(i);
            break;
        // Limit boxes report the loss of focus as well as its arrival; the date boxes above report
        // only the arrival.
        case QEvent::FocusOut:
            volts ? area.LV_LostFocus(i) : area.LC_LostFocus(i);
            break;
        // These handlers receive Qt's key code as it is, whereas the date boxes and the serial
        // number list pass theirs through testAreaKeyCode().
        case QEvent::KeyRelease:
            if (!key->isAutoRepeat())
                volts ? area.LV_KeyUp(i, key->key()) : area.LC_KeyUp(i, key->key());
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace calibration_wizard
