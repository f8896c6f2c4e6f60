/*
 * Builds the window's controls once, in the constructor, at places given in twips and converted to
 * pixels. The build steps run from the top fields to the strips, and their order is also the
 * stacking order, since a later sibling lies above an earlier one where they overlap. The looks
 * and the object names come last, when the controls exist. After that the code only enables
 * controls and refreshes the grid views, each of which is tied for good to one of the window's
 * grid models.
 */
#include "single_panel/main_frm_window.h"

#include "platform/twips_colour.h"
#include "program_tables/axis_ranges.h"
#include "single_panel/seven_segment.h"
#include "single_panel/window_layout.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using platform::twipsToPixelRect;
using platform::twipsToPixelsRounded;

// The rectangle is relative to the parent, so a control inside a frame or page is placed from that
// frame's corner. The parent owns the control and deletes it.
template <class W> W* placed(QWidget* parent, const QRectF& twips) {
    auto* w = new W(parent);
    w->setGeometry(twipsToPixelRect(twips));
    return w;
}

// Only the position is given; the size follows the text at this moment. A caption made without
// text must be sized again once it gets one.
QLabel* caption(QWidget* parent, QPointF twips, const QString& text = {}) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->move(twipsToPixelsRounded(twips.x()), twipsToPixelsRounded(twips.y()));
    label->adjustSize();
    return label;
}

QLabel* plainLabel(QWidget* parent, const QRectF& twips, const QString& text = {}) {
    auto* label = placed<QLabel>(parent, twips);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

} // namespace

MainFrmWindow::MainFrmWindow(QWidget* parent) : QWidget(parent) {
    // Opaque, in the window colour it would show anyway: a control that repaints (a blinking
    // cursor, a readout) repaints within the panel, not the frame of the window around it, whose
    // title would be measured and laid out again each time.
    setAutoFillBackground(true);
    const QSizeF client = single_panel::design::kClientArea;
    resize(twipsToPixelsRounded(client.width()), twipsToPixelsRounded(client.height()));
    useDesignFont();
    buildTopFields();
    buildFrontPanel();
    buildPages();
    buildTablePanel();
    buildStrips();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(twipsToPixelRect(single_panel::design::StatusBar1));
    // Each panel as wide as its text, the last one taking what is left, so the fixed texts show
    // whole; the location and the description, free texts of any length, give way first.
    for (int i = 1; i <= 7; ++i) {
        StatusPanels[i] = new QLabel(StatusBar1);
        StatusPanels[i]->setTextFormat(Qt::PlainText);
        // An explicit minimum overrides the one a label derives from its text, so the layout may
        // squeeze these two panels down to a pixel.
        if (i == 2 || i == 3)
            StatusPanels[i]->setMinimumWidth(1);
        StatusBar1->addWidget(StatusPanels[i], i == 7 ? 1 : 0);
    }
    applyLooks();
    nameControls();
}

void MainFrmWindow::buildTopFields() {
    namespace d = single_panel::design;
    Label2[2] = caption(this, d::DescriptionCaption);
    TextEngineryD = placed<QLineEdit>(this, d::TextEngineryD);
    Label2[0] = caption(this, d::AddressCaption);
    Label2[7] = caption(this, d::LocationCaption);
    Label2[14] = caption(this, d::VoltageCaption);
    Label2[15] = caption(this, d::CurrentCaption);
    CmbAddr = placed<QComboBox>(this, d::CmbAddr);
    // The entries run from 0 without a gap, so an item's index is the address itself: address 7 is
    // item 7, shown as "07".
    for (int address = 0; address <= 31; ++address)
        CmbAddr->addItem(QString::asprintf("%02d", address));
    // A combo box selects its first entry when it is filled, so the selection is cleared after the
    // loop; otherwise address 00 would appear chosen.
    CmbAddr->setCurrentIndex(-1);
    TextLocation = placed<QLineEdit>(this, d::TextLocation);
    for (int i = 0; i < 2; ++i)
        TextSetVC[i] = placed<QLineEdit>(this, d::TextSetVC[i]);
    ToolbarSetVolt = placed<QToolButton>(this, d::ToolbarSetVolt);
    ToolbarSetCurr = placed<QToolButton>(this, d::ToolbarSetCurr);
    ToolbarSetVolt->setText(QStringLiteral("Set"));
    ToolbarSetCurr->setText(QStringLiteral("Set"));
}

void MainFrmWindow::buildFrontPanel() {
    PictureBack = placed<QFrame>(this, single_panel::design::PictureBack);
    PictureBack->setFrameShape(QFrame::Box);
    LCD = placed<QFrame>(PictureBack, {60, 60, 3990, 2565});
    LCD->setMouseTracking(true);
    LCD->setAutoFillBackground(true);
    LCD->setPalette(QPalette(platform::colourFromValue(0x808080)));
    PD = new stroke_glyphs::StrokeDisplay(single_panel::kReadoutScale,
                                          single_panel::kReadoutPenPixels, LCD);
    PD->setGeometry(twipsToPixelRect(single_panel::kReadoutBox));
    for (int i = 0; i < 2; ++i) {
        LcdPSetVC[i] = new stroke_glyphs::StrokeDisplay(single_panel::kSetValueScale,
                                                        single_panel::kSetValuePenPixels, LCD);
        LcdPSetVC[i]->setGeometry(twipsToPixelRect(single_panel::kSetValueBox[i]));
    }
    ImageOnOff = plainLabel(LCD, {1800, 1500, 600, 400});
    LcdOutput = plainLabel(LCD, {1800, 1950, 900, 240}, QStringLiteral("OUTPUT"));
    LcdMd[0] = plainLabel(LCD, {1800, 300, 1100, 240}, QStringLiteral("I - const"));
    LcdMd[1] = plainLabel(LCD, {1800, 600, 1100, 240}, QStringLiteral("V - const"));
    LcdTimer = plainLabel(LCD, {1800, 900, 1200, 240});
    // Hidden explicitly, so that showing the window does not bring it up with its parent; it stays
    // away until something shows it.
    LcdTimer->hide();
    Image1_2 = plainLabel(LCD, {3090, 1500, 600, 300});
    ImageLock = plainLabel(LCD, {3090, 1950, 400, 300});
    LcdRemote = plainLabel(LCD, {3090, 2250, 900, 240}, QStringLiteral("REMOTE"));
    ImageConent = plainLabel(LCD, {2700, 2250, 300, 240});
    LcdRemote->hide();
    ImageConent->hide();
}

void MainFrmWindow::buildPages() {
    namespace d = single_panel::design;
    Tab1 = placed<QTabWidget>(this, {4410, 120, 7125, 5310});
    Tab1->setMouseTracking(true);
    const QRectF gridPlace{240, 510, 6495, 4200};
    // The order here sets the tab indexes: 0 for FGridP, 1 for FGridE, 2 for FGridM, then 3 for
    // the chart and 4 for the settings. Code that turns the current index into a page relies on
    // it.
    const std::pair<program_tables::ProgramGridView**, program_tables::ProgramGrid*> grids[3] = {
        {&FGridP, &gridP}, {&FGridE, &gridE}, {&FGridM, &gridM}};
    for (auto [grid, model] : grids) {
        auto* page = new QWidget;
        *grid = new program_tables::ProgramGridView(*model, page);
        (*grid)->setGeometry(twipsToPixelRect(gridPlace.translated(0, -400)));
        Tab1->addTab(page, QString());
    }
    // Comes after the loop because these controls stand beside the grids, which must exist by
    // then.
    buildGridControls();
    auto* chartPage = new QWidget;
    Picture1 = placed<QFrame>(chartPage, {240, 125, 6465, 4185});
    Picture1->setAutoFillBackground(true);
    Picture1->setPalette(QPalette(Qt::black));
    PP = placed<program_tables::TrendChartView>(Picture1, {540, 210, 4620, 3600});
    P_Light = plainLabel(Picture1, {5775, 780, 75, 75});
    P_Light->setAutoFillBackground(true);
    P_Light->setPalette(QPalette(Qt::green));
    P_Light->hide();
    // Radio buttons with the same parent exclude one another, so these two form a pair by sharing
    // Picture1. Another radio button placed directly in that frame would join the pair.
    Option2[0] = placed<QRadioButton>(Picture1, {5700, 660, 645, 315});
    Option2[1] = placed<QRadioButton>(Picture1, {5700, 990, 615, 315});
    Option2[0]->setText(QStringLiteral("Now"));
    Option2[1]->setText(QStringLiteral("Log"));
    Option2[0]->setChecked(true);
    // Listed from the bottom up: index 0 is the lowest label of each scale and index 2 the
    // highest.
    const double rows[3] = {3615, 1920, 165};
    for (int i = 0; i < 3; ++i) {
        PLabV[i] = plainLabel(Picture1, {-30, rows[i], 480, 180});
        PLabC[i] = plainLabel(Picture1, {5235, rows[i], 480, 180});
        PLabW[i] = plainLabel(Picture1, {5610, rows[i], 750, 180});
    }
    // Listed from right to left: PLabT[0] stands at the right end of the time axis and PLabT[2] at
    // the left.
    const double timeLefts[3] = {4005, 2190, 495};
    for (int i = 0; i < 3; ++i)
        PLabT[i] = plainLabel(Picture1, {timeLefts[i], 3840, 1215, 240});
    Tab1->addTab(chartPage, QString());

    auto* settingPage = new QWidget;
    Label2[5] = caption(settingPage, {300, 400});
    CboAS = placed<QComboBox>(settingPage, {3900, 360, 1200, 315});
    // The steps are uneven, so an entry's index is not its number of seconds: "5S" is index 3 and
    // "10S" is index 5.
    for (const char* entry :
         {"1S", "2S", "3S", "5S", "6S", "10S", "12S", "15S", "20S", "30S", "60S"})
        CboAS->addItem(QString::fromLatin1(entry));
    Label2[6] = caption(settingPage, {300, 1000});
    TextUVL = placed<QLineEdit>(settingPage, {3900, 960, 1200, 285});
    Label2[8] = caption(settingPage, {300, 1600});
    OptOutput[0] = placed<QRadioButton>(settingPage, {3900, 1560, 900, 315});
    OptOutput[1] = placed<QRadioButton>(settingPage, {4900, 1560, 900, 315});
    OptOutput[0]->setText(QStringLiteral("ON"));
    OptOutput[1]->setText(QStringLiteral("OFF"));
    OptOutput[0]->setChecked(true);
    CmdDefault = placed<QPushButton>(settingPage, {2610, 4160, 975, 285});
    CmdOK = placed<QPushButton>(settingPage, {4170, 4160, 975, 285});
    Tab1->addTab(settingPage, QString());
}

void MainFrmWindow::buildTablePanel() {
    namespace d = single_panel::design;
    Picture2 = placed<QFrame>(this, {180, 4200, 4155, 1740});
    Toolbar2 = placed<QToolBar>(Picture2, d::Toolbar2);
    // Numbered from 1 to match the button numbers; slot 0 stays null.
    for (int i = 1; i <= 5; ++i)
        Toolbar2Buttons[i] = Toolbar2->addAction(QString::number(i));
    Label2[3] = caption(Picture2, d::TableNameCaption);
    Label2[4] = caption(Picture2, d::TableDescriptionCaption);
    Label2[1] = caption(Picture2, d::RunningCycleCaption);
    // All four pairs lie at the same place, one for each of the first four tabs and under the same
    // index. Only the pair of the current page should be visible, or the last one made covers the
    // others.
    for (int i = 0; i < 4; ++i) {
        CmbTableName[i] = placed<QComboBox>(Picture2, d::CmbTableName);
        CmbTableName[i]->setEditable(true);
        TextTableD[i] = placed<QLineEdit>(Picture2, d::TextTableD);
    }
    // These two fields also share one place, and both start at one cycle.
    for (int i = 0; i < 2; ++i) {
        TextCycle[i] = placed<QLineEdit>(Picture2, d::TextCycle);
        TextCycle[i]->setText(QStringLiteral("1"));
    }
}

void MainFrmWindow::buildStrips() {
    namespace d = single_panel::design;
    // This strip lies over the lower part of Tab1, which reaches down to 5430 twips, so it has to
    // be created after the tabs to stay on top.
    Picture3 = placed<QFrame>(this, {4440, 5040, 6885, 360});
    CmdRunStop = placed<QPushButton>(Picture3, d::CmdRunStop);
    CmdRS = placed<QPushButton>(Picture3, d::CmdRS);
    CmdSS = placed<QPushButton>(Picture3, d::CmdSS);
    CmdCT = placed<QPushButton>(Picture3, {5580, 30, 1320, 300});

    // The left end overlaps the table panel made earlier, so the strip covers part of that panel
    // whenever it is shown.
    Picture4 = placed<QFrame>(this, {170, 5520, 11250, 360});
    const char* captions[8] = {
        "V.Min:", "V.Max:", "C.Min:", "C.Max:", "W.Min:", "W.Max:", "T.Min:", "T.Len:"};
    // Each column is 11290 / 8 = 1411.25 twips wide, with the box starting 580 in and 791.25 wide.
    // That leaves 40 between a box and the next caption; the extra 40 in the sum makes the last
    // box end exactly at 11250, the strip's edge.
    const double column = (11250 + 40) / 8.0;
    // The order must agree with the captions above and with the values of AxisBox, as k indexes
    // all three. A swapped pair would put a box under the wrong caption with the wrong entries.
    QComboBox** boxes[8] = {&CmbVMin, &CmbVMax, &CmbCMin, &CmbCMax,
                            &CmbWMin, &CmbWMax, &CmbTMin, &CmbTLen};
    for (int k = 0; k < 8; ++k) {
        P4Lable4[k] =
            plainLabel(Picture4, {k * column, 90, 555, 195}, QString::fromLatin1(captions[k]));
        QComboBox* box = *boxes[k] =
            placed<QComboBox>(Picture4, {k * column + 580, 15, column - 620, 315});
        // Must come before the completer is removed: making the box editable creates its line edit
        // together with a default completer.
        box->setEditable(true);
        // A typed text stays as typed until it is applied: Enter adds nothing to the list and
        // nothing completes it from the entries.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);
        // The current boxes get their entries when the window loads.
        const auto axisBox = program_tables::AxisBox(k);
        if (axisBox != program_tables::AxisBox::CmbCMin &&
            axisBox != program_tables::AxisBox::CmbCMax)
            box->addItems(program_tables::axisBoxEntries(axisBox));
    }
    Picture4->hide();
}

void MainFrmWindow::enableControls(std::initializer_list<QWidget*> controls, bool enabled) {
    for (QWidget* control : controls)
        control->setEnabled(enabled);
}

void MainFrmWindow::showGrid(const program_tables::ProgramGrid& grid,
                             program_tables::ProgramGridView* view) {
    // The view draws from its own model, so the grid passed in serves only this check. In a build
    // without assertions a mismatched grid would be ignored and the view's own contents shown.
    Q_ASSERT(&grid == &view->grid());
    view->refresh();
    // The selectors depend on which presets the grid holds, so they are brought up to date after
    // each refresh of that grid.
    if (view == FGridM)
        showPresetSelectors();
}
