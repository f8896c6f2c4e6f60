// The window's side of the view interfaces and its events: what the procedures of FrmMain read
// and set, and which handler each control event runs.

#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/frm_main_design.h"
#include "calibration_wizard/frm_main_window.h"
#include "calibration_wizard/twips_geometry.h"
#include "platform/detached_task.h"
#include "platform/fitted_text.h"
#include "platform/number_text.h"
#include "platform/twips_colour.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>

namespace calibration_wizard {

// Each handler tests frm_ when the signal arrives, not when it is connected, so a signal that
// finds no FrmMain is dropped. The combo boxes use activated, which Qt emits for a user's choice
// but not for setCurrentIndex, so selectCommPort and its siblings do not run the Click procedures.
void FrmMainWindow::connectHandlers() {
    connect(CmbCommPort, &QComboBox::activated, this, [this] {
        if (frm_)
            platform::startDetached("FrmMain.CmbCommPort_Click", frm_->CmbCommPort_Click());
    });
    connect(CmbEqPort, &QComboBox::activated, this, [this] {
        if (frm_)
            platform::startDetached("FrmMain.CmbEqPort_Click", frm_->CmbEqPort_Click());
    });
    connect(CmbSpots, &QComboBox::activated, this, [this] {
        if (frm_)
            platform::startDetached("FrmMain.CmbSpots_Click", frm_->CmbSpots_Click());
    });
    connect(CmbModel, &QComboBox::activated, this, [this](int index) {
        if (frm_)
            frm_->setModelIndex(index);
    });
    // Unlike activated, textChanged also fires for setText, so setHeaderText runs TxtH_Change as
    // well whenever the text really changes. The index is captured by value because i is gone by
    // the time the signal comes.
    for (int i = 0; i < static_cast<int>(TxtH.size()); ++i) {
        connect(TxtH[i], &QLineEdit::textChanged, this, [this, i] {
            if (frm_)
                frm_->TxtH_Change(i);
        });
        // Focus changes have no signal on QLineEdit, so they reach TxtH_GotFocus and
        // TxtH_LostFocus through eventFilter.
        TxtH[i]->installEventFilter(this);
    }
    connect(CekOnlyRead, &QCheckBox::toggled, this, [this] {
        if (frm_)
            frm_->CekOnlyRead_Click();
    });
    // Command1_Click is a coroutine started detached: the click returns while the step may still
    // be waiting on the supply, so further clicks can arrive during it.
    for (int i = 0; i < static_cast<int>(Command1.size()); ++i) {
        connect(Command1[i], &QPushButton::clicked, this, [this, i] {
            if (frm_)
                platform::startDetached("FrmMain.Command1_Click", frm_->Command1_Click(i));
        });
    }
    connectTestAreaHandlers();
}

bool FrmMainWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && frm_)
        frm_->Form_Activate();
    return QWidget::event(event);
}

void FrmMainWindow::closeEvent(QCloseEvent* event) {
    // The window closes in the unload, which sends ENDS and then ends the program.
    if (!frm_) {
        event->accept();
        return;
    }
    // Ignoring the event keeps the window open when this handler returns; from there requestClose
    // has charge of the closing.
    event->ignore();
    frm_->requestClose();
}

// The status bar is placed before Form_Resize, which therefore runs with the bar already at its
// new position.
void FrmMainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeStatusBar();
    if (frm_)
        frm_->Form_Resize();
}

// The test area sees each event first, and a true from it consumes the event. Focus events on the
// header boxes are only observed: they go on to the base filter, so the line edit still handles
// its own focus.
bool FrmMainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (testAreaEvent(watched, event))
        return true;
    const auto type = event->type();
    if ((type == QEvent::FocusIn || type == QEvent::FocusOut) && frm_) {
        for (int i = 0; i < static_cast<int>(TxtH.size()); ++i) {
            if (watched != TxtH[i])
                continue;
            if (type == QEvent::FocusIn)
                frm_->TxtH_GotFocus(i);
            else
                frm_->TxtH_LostFocus(i);
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString FrmMainWindow::headerText(int box) const {
    return box >= 0 && box < static_cast<int>(TxtH.size()) ? TxtH[box]->text() : QString();
}

// When the text differs, setText runs TxtH_Change before the cursor is moved. An index outside the
// boxes is ignored.
void FrmMainWindow::setHeaderText(int box, const QString& text) {
    if (box < 0 || box >= static_cast<int>(TxtH.size()))
        return;
    TxtH[box]->setText(text);
    TxtH[box]->setCursorPosition(0); // the start of a long text shows, as typed texts do
}

// The index is -1 when nothing is selected, here and in eqPortIndex.
int FrmMainWindow::commPortIndex() const {
    return CmbCommPort->currentIndex();
}

int FrmMainWindow::eqPortIndex() const {
    return CmbEqPort->currentIndex();
}

void FrmMainWindow::selectCommPort(int index) {
    CmbCommPort->setCurrentIndex(index);
}

void FrmMainWindow::selectEqPort(int index) {
    CmbEqPort->setCurrentIndex(index);
}

void FrmMainWindow::setPortListsEnabled(bool enabled) {
    CmbCommPort->setEnabled(enabled);
    CmbEqPort->setEnabled(enabled);
}

// A request to enable is overruled while a stored test is browsed, and it is not remembered here:
// the list needs another call once browsing is over.
void FrmMainWindow::setSpotListEnabled(bool enabled) {
    CmbSpots->setEnabled(enabled && !browsingStoredTest());
}

void FrmMainWindow::selectSpotCount(int index) {
    CmbSpots->setCurrentIndex(index);
}

// The count comes from the text on show, not from the index, so rewording the list items changes
// the result.
int FrmMainWindow::spotCount() const {
    return platform::roundToInt32(platform::leadingNumber(CmbSpots->currentText()));
}

void FrmMainWindow::showModelIndex(int index) {
    CmbModel->setCurrentIndex(index);
}

// The boxes are fitted only after both texts are set, because the fit depends on the text each box
// holds.
void FrmMainWindow::setCurrentLimitTexts(const QString& upper, const QString& lower) {
    LC[0]->setText(upper);
    LC[1]->setText(lower);
    for (QLineEdit* box : LC)
        platform::fitText(box);
}

// The wizard steps hand this width, together with instructionTextWidth as the measure, to the
// functions that build the completion screens.
double FrmMainWindow::instructionPanelWidth() const {
    return twipsGeometry(PC).width();
}

double FrmMainWindow::instructionTextWidth(const QString& text, TextStyle style) const {
    return PC->textWidth(text, style);
}

void FrmMainWindow::showInstructions(const std::vector<PanelLine>& lines) {
    PC->showLines(lines);
}

// In wizard mode the caption is also the state that wizardCommand compares, so its capitals and
// double spaces must match exactly.
void FrmMainWindow::setWizardCaption(const QString& caption) {
    Command1[1]->setText(caption);
    platform::fitText(Command1[1]);
}

void FrmMainWindow::setStatusPanel(int panel, const QString& text) {
    // Index 0 is refused along with those past the end, so the first entry of StatusPanels cannot
    // be changed from here.
    if (panel < 1 || panel >= static_cast<int>(StatusPanels.size()))
        return;
    StatusPanels[panel]->setText(text);
    // The minimum is worked out afresh from the design width and the new text. If the design width
    // came to 100 pixels, a 140-pixel text would raise the minimum to 140 and a later 60-pixel
    // text would bring it back to 100.
    if (panel == 1)
        StatusPanels[1]->setMinimumWidth(
            std::max(platform::twipsToPixelsRounded(design::kStatusPanel1Width),
                     platform::letterWidth(StatusPanels[1]->font(), text)));
}

void FrmMainWindow::setWindowCaption(const QString& caption) {
    setWindowTitle(caption);
}

// This sets the window's own cursor, which does not stack: repeated calls with true need only one
// call with false.
void FrmMainWindow::setBusyCursor(bool busy) {
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

QString FrmMainWindow::wizardCaption() const {
    return Command1[1]->text();
}

void FrmMainWindow::setWizardEnabled(bool enabled) {
    Command1[1]->setEnabled(enabled);
}

void FrmMainWindow::focusWizardButton() {
    Command1[1]->setFocus(Qt::OtherFocusReason);
}

void FrmMainWindow::setBackEnabled(bool enabled) {
    Command1[0]->setEnabled(enabled);
}

// isHidden reports the mark's own setting, where isVisible would also be false whenever the window
// itself is not shown. chartsVisible relies on the same distinction.
bool FrmMainWindow::stepMarkVisible(int step) const {
    return step >= 0 && step < static_cast<int>(ImgPro.size()) && !ImgPro[step]->isHidden();
}

void FrmMainWindow::showStepMark(int step, bool visible) {
    if (step >= 0 && step < static_cast<int>(ImgPro.size()))
        ImgPro[step]->setVisible(visible);
}

// The numeric value of StepPicture indexes Image1, so the order of the enum and the order of those
// labels must agree.
void FrmMainWindow::setStepMarkPicture(int step, StepPicture picture) {
    if (step >= 0 && step < static_cast<int>(ImgPro.size()))
        ImgPro[step]->setPixmap(Image1[static_cast<int>(picture)]->pixmap());
}

bool FrmMainWindow::onlyReadChecked() const {
    return CekOnlyRead->isChecked();
}

bool FrmMainWindow::niceCalChecked() const {
    return CekSmallCal->isChecked();
}

int FrmMainWindow::progressValue() const {
    return ProgressBar1->value();
}

int FrmMainWindow::progressMaximum() const {
    return ProgressBar1->maximum();
}

// QProgressBar ignores a value outside its range; clamping moves the bar to the nearer end
// instead. With a range of 0 to 50, a value of 60 shows as 50.
void FrmMainWindow::setProgressValue(int value) {
    ProgressBar1->setValue(std::clamp(value, ProgressBar1->minimum(), ProgressBar1->maximum()));
}

// Qt would pull the minimum down to a smaller maximum. Here the minimum stands: with a minimum of
// 0, a maximum of -5 becomes 0.
void FrmMainWindow::setProgressMaximum(int maximum) {
    ProgressBar1->setMaximum(std::max(maximum, ProgressBar1->minimum()));
}

void FrmMainWindow::setProgressVisible(bool visible) {
    ProgressBar1->setVisible(visible);
    Label4[4]->setVisible(visible);
}

bool FrmMainWindow::chartsVisible() const {
    return !PB[0]->isHidden() || !PB[1]->isHidden();
}

} // namespace calibration_wizard
