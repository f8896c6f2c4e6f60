/*
 * Builds the widgets of the multi-supply window, places the bars along its edges, and gives access
 * to the toolbar buttons by index. The constructor runs the build steps in a fixed order, because
 * the later ones hang their widgets on panels made by the earlier ones. Each step stores what it
 * creates in the public pointers, while Qt's parent-child ownership destroys the widgets with the
 * window. Design sizes are converted from millimetres, or from twips in the connect panel, to
 * pixels. Clicks are not handled here; a size change moves the bars and is then passed on as a
 * signal.
 */
#include "multi_panel/multi_frm_window.h"

#include "multi_panel/axis_label.h"
#include "multi_panel/connect_grid_view.h"
#include "multi_panel/millimetres.h"
#include "multi_panel/mm_geometry.h"
#include "multi_panel/plot_box.h"
#include "multi_panel/trend_plots.h"
#include "multi_panel/window_design.h"
#include "platform/twips_colour.h"
#include "shell/toolbar_pictures.h"
#include "stroke_glyphs/stroke_display.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

#include <optional>

namespace {

using multi_panel::mmToPixelsRounded;
using multi_panel::pixelRect;
namespace design = multi_panel::design;

// For example, "TS" and 3 give "TS(3)".
QString arrayName(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// Returns the widget with its own type, so that creating, naming and storing it fit in one
// expression.
template <class W> W* named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// A plain child widget does not paint its Window colour unless background filling is on; the
// parent would show through.
void fillBackground(QWidget* widget, const QColor& colour) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

} // namespace

// buildClientArea must come before the thumbnails and the set-up panels, which use PBM, PBC and
// PBT as parents. placeBars needs Toolbar1, Toolbar2 and StatusBar1, so it comes after the steps
// that create them.
MultiFrmWindow::MultiFrmWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MultiFrm"));
    setWindowTitle(QStringLiteral("Multi PS"));
    // Qt holds back the resize event of a hidden widget until it is shown, so placeBars does not
    // run here, before the bars exist.
    resize(sizeHint());
    buildToolbar1();
    buildClientArea();
    buildThumbnails();
    buildEnlargedView();
    buildConnectPanel();
    buildThumbSetupPanel();
    buildBottomBars();
    buildAxisBar();
    buildThumbSizeControls();
    placeBars();
}

QSize MultiFrmWindow::sizeHint() const {
    return QSize(mmToPixelsRounded(design::kClientArea.width()),
                 mmToPixelsRounded(design::kClientArea.height()));
}

// Callers with a variable index must expect null; pressed and setPressed do, and treat such an
// index as not pressed or do nothing.
QAction* MultiFrmWindow::button(int index) const {
    if (index < 1 || index > 17)
        return nullptr;
    return Toolbar1Buttons[std::size_t(index)];
}

// A separator or push button is not checkable, so it reads as not pressed.
bool MultiFrmWindow::pressed(int index) const {
    const QAction* action = button(index);
    return action && action->isChecked();
}

// Indexes without a two-state button are ignored. setChecked emits toggled but not triggered, so
// the change does not count as a click.
void MultiFrmWindow::setPressed(int index, bool pressed) {
    if (QAction* action = button(index); action && action->isCheckable())
        action->setChecked(pressed);
}

// Qt's width is in pixels, while the layout code that reads this works in millimetres.
double MultiFrmWindow::innerWidth() const {
    return multi_panel::pixelsToMm(width());
}

double MultiFrmWindow::innerHeight() const {
    return multi_panel::pixelsToMm(height());
}

namespace {

// What each button of Toolbar1 shows; separators show nothing.
std::optional<shell::ToolbarPicture> toolbar1Picture(int button) {
    using shell::ToolbarPicture;
    // An empty result makes buildToolbar1 add a separator, so this table also decides where the
    // separators stand: at 1, 5, 8 and 11.
    switch (button) {
    case 2:
        return ToolbarPicture::Digital;
    case 3:
        return ToolbarPicture::Log;
    case 4:
        return ToolbarPicture::DigitalAndLog;
    case 6:
        return ToolbarPicture::SingleView;
    case 7:
        return ToolbarPicture::MultiView;
    case 9:
        return ToolbarPicture::ConnectSetup;
    case 10:
        return ToolbarPicture::ThumbnailSetup;
    case 12:
        return ToolbarPicture::Save;
    case 13:
        return ToolbarPicture::Delete;
    case 14:
        return ToolbarPicture::Export;
    case 15:
        return ToolbarPicture::Import;
    case 16:
        return ToolbarPicture::CloseFile;
    case 17:
        return ToolbarPicture::Print;
    default:
        return std::nullopt;
    }
}

// At 96 dots per inch 6.35 mm is 24 pixels, which leaves 8 for the margins.
constexpr int kToolbar1PicturePixels = 16; // within the bar's 6.35 mm

} // namespace

// Separators are stored in the array too, so an action's position in the bar matches its button
// number. The sampling, table and set-point boxes follow after the buttons.
void MultiFrmWindow::buildToolbar1() {
    Toolbar1 = named(new QToolBar(this), QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(kToolbar1PicturePixels, kToolbar1PicturePixels));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int i = 1; i <= 17; ++i) {
        const std::optional<shell::ToolbarPicture> picture = toolbar1Picture(i);
        // A button's text, which the language replaces with its tooltip, names it for
        // accessibility; the button shows its picture.
        QAction* action =
            picture ? Toolbar1->addAction(shell::toolbarPicture(*picture), QString::number(i))
                    : Toolbar1->addSeparator();
        action->setObjectName(arrayName("Toolbar1.Buttons", i));
        // Only these may hold a pressed state; setPressed passes over the others.
        const bool twoState = (i >= 2 && i <= 4) || i == 6 || i == 7 || i == 9 || i == 10;
        action->setCheckable(twoState);
        Toolbar1Buttons[std::size_t(i)] = action;
    }
    // The window opens in the thumbnail matrix.
    Toolbar1Buttons[7]->setChecked(true);
    // Button 16 closes an opened group-log file; it is enabled only while one is shown.
    Toolbar1Buttons[16]->setEnabled(false);
    // Divides the buttons from the boxes and is not part of the numbered array.
    Toolbar1->addSeparator();

    CmbSample = named(new QComboBox(Toolbar1), QStringLiteral("CmbSample"));
    CmbSample->addItems({QStringLiteral("  4S"), QStringLiteral("  6S"), QStringLiteral("10S"),
                         QStringLiteral("12S"), QStringLiteral("18S"), QStringLiteral("30S"),
                         QStringLiteral("45S"), QStringLiteral("60S")});
    // Filling an empty combo box selects its first item; -1 clears that, so no period is shown
    // until one is chosen or set.
    CmbSample->setCurrentIndex(-1);
    CmbSample->setFixedWidth(mmToPixelsRounded(design::kCmbSampleWidth));
    Toolbar1->addWidget(CmbSample);
    CmbTable = named(new QComboBox(Toolbar1), QStringLiteral("CmbTable"));
    CmbTable->setFixedWidth(mmToPixelsRounded(design::kCmbTableWidth));
    Toolbar1->addWidget(CmbTable);
    // The first round makes caption 4 with the voltage box, the second caption 5 with the current
    // box.
    for (int i = 0; i < 2; ++i) {
        Label1[std::size_t(4 + i)] = named(new QLabel(Toolbar1), arrayName("Label1", 4 + i));
        // Caption text is shown as it is and not read as markup.
        Label1[std::size_t(4 + i)]->setTextFormat(Qt::PlainText);
        Toolbar1->addWidget(Label1[std::size_t(4 + i)]);
        TextSetVC[std::size_t(i)] = named(new QLineEdit(Toolbar1), arrayName("TextSetVC", i));
        TextSetVC[std::size_t(i)]->setFixedWidth(mmToPixelsRounded(design::kTextSetVCWidth));
        Toolbar1->addWidget(TextSetVC[std::size_t(i)]);
    }
}

// The client area is what Toolbar1, StatusBar1 and the scroll bar leave of the design size.
// Toolbar2 is not subtracted, because the window opens with it hidden.
void MultiFrmWindow::buildClientArea() {
    const double top = design::kToolbar1Height;
    const double height = design::kClientArea.height() - top - design::kStatusBarHeight;
    const double width = design::kClientArea.width() - design::kVS1Width;
    Picture1 = named(new QFrame(this), QStringLiteral("Picture1"));
    Picture1->setGeometry(pixelRect({0, top, width, height}));
    VS1 = named(new QScrollBar(Qt::Vertical, this), QStringLiteral("VS1"));
    VS1->setGeometry(pixelRect({width, top, design::kVS1Width, height}));
    VS1->setMinimum(0);

    // Created back to front, so that a set-up panel covers the views.
    PBM = named(new QFrame(Picture1), QStringLiteral("PBM"));
    PBM->setGeometry(QRect(QPoint(0, 0), Picture1->size()));
    fillBackground(PBM, QColor(128, 128, 128));
    PBS = named(new QFrame(Picture1), QStringLiteral("PBS"));
    PBS->setGeometry(QRect(QPoint(0, 0), Picture1->size()));
    fillBackground(PBS, QColor(0, 0, 64));
    // Hidden explicitly, so that showing the window does not show this panel with it; the same
    // holds for PBT and PBC.
    PBS->hide();
    PBT = named(new QFrame(Picture1), QStringLiteral("PBT"));
    PBT->hide();
    PBC = named(new QFrame(Picture1), QStringLiteral("PBC"));
    PBC->setFrameShape(QFrame::Box);
    PBC->hide();
}

// All frames start hidden at the same corner; ArrangeThumbnails moves and shows the ones that have
// a place. Plot, readout and labels are children of their frame, so they move and hide with it.
void MultiFrmWindow::buildThumbnails() {
    for (int i = 0; i < multi_panel::kSlots; ++i) {
        const auto s = std::size_t(i);
        TS[s] = named(new QFrame(PBM), arrayName("TS", i));
        TS[s]->setFrameShape(QFrame::Panel);
        TS[s]->setGeometry(
            pixelRect({0, 0, design::kThumbnailFrame.width(), design::kThumbnailFrame.height()}));
        fillBackground(TS[s], Qt::black);
        TS[s]->hide();
        // The readout draws in a fixed user scale that does not depend on its pixel size;
        // LayoutThumbnails sets the same scale again when it changes the pen.
        TD[s] = named(new stroke_glyphs::StrokeDisplay(QRectF(0, 0, multi_panel::kReadoutScaleWidth,
                                                              multi_panel::kReadoutScaleHeight),
                                                       1, TS[s]),
                      arrayName("TD", i));
        TD[s]->setGeometry(pixelRect(design::kReadout));
        TP[s] = named(new multi_panel::PlotBox(TS[s]), arrayName("TP", i));
        TP[s]->setGeometry(pixelRect(design::kPlot));
        fillBackground(TP[s], QColor(64, 64, 64));
        for (int k = 0; k < 3; ++k) {
            // Slot 2 with k = 1 gives label 7. LayoutThumbnails and connectViews count in the same
            // way, so all three must change together.
            const int n = 3 * i + k;
            const auto e = std::size_t(n);
            LabV[e] = multi_panel::makeAxisLabel(TS[s], arrayName("LabV", n), QColor(192, 192, 0),
                                                 Qt::AlignRight, design::kValueLabel);
            LabC[e] = multi_panel::makeAxisLabel(TS[s], arrayName("LabC", n), QColor(192, 0, 0),
                                                 Qt::AlignLeft, design::kValueLabel);
            LabW[e] = multi_panel::makeAxisLabel(TS[s], arrayName("LabW", n), QColor(0, 128, 0),
                                                 Qt::AlignRight, design::kValueLabel);
            LabT[e] = multi_panel::makeAxisLabel(
                TS[s], arrayName("LabT", n), i == 0 ? QColor(192, 192, 192) : QColor(224, 224, 224),
                Qt::AlignRight, design::kTimeLabel);
        }
    }
}

// The positions here are in twips, 1440 to the inch, so 15 twips make one pixel at 96 dots per
// inch.
void MultiFrmWindow::buildConnectPanel() {
    // connectGrid already exists, since its member initialiser runs before the constructor body.
    FGridMulti =
        named(new multi_panel::ConnectGridView(connectGrid, PBC), QStringLiteral("FGridMulti"));
    FGridMulti->setGeometry(platform::twipsToPixelRect(design::kFGridMultiTwips));
    // Created after the grid, because a later sibling is stacked above an earlier one and the
    // editor must cover the cell.
    TextP = named(new QLineEdit(PBC), QStringLiteral("TextP"));
    TextP->setGeometry(platform::twipsToPixelRect(design::kTextPTwips));
    TextP->setText(QStringLiteral("Text1"));
    TextP->setFrame(false); // it sits inside a grid cell
    TextP->hide();
    CmdAutoScan = named(new platform::WrappingButton(PBC), QStringLiteral("CmdAutoScan"));
    CmdAutoScan->setGeometry(platform::twipsToPixelRect(design::kCmdAutoScanTwips));
    CmdAutoScan->setText(QStringLiteral("AutoScan Connect"));
    CmdOKConnect = named(new QPushButton(PBC), QStringLiteral("CmdOKConnect"));
    CmdOKConnect->setGeometry(platform::twipsToPixelRect(design::kCmdOKConnectTwips));
    CmdOKConnect->setText(QStringLiteral("Close"));
}

// Creates the controls of the tool strip without placing them; only the strip's width is set here.
void MultiFrmWindow::buildThumbSetupPanel() {
    PTool = named(new QFrame(PBT), QStringLiteral("PTool"));
    PTool->resize(mmToPixelsRounded(design::kPToolWidth), PTool->height());
    Check1 = named(new QCheckBox(PTool), QStringLiteral("Check1"));
    Label1[2] = named(new QLabel(PTool), QStringLiteral("Label1(2)"));
    Label1[1] = named(new QLabel(PTool), QStringLiteral("Label1(1)"));
    for (QLabel* caption : {Label1[1], Label1[2]})
        caption->setTextFormat(Qt::PlainText);
    CmdCancel = named(new QPushButton(PTool), QStringLiteral("CmdCancel"));
    CmdOK = named(new QPushButton(PTool), QStringLiteral("CmdOK"));
}

// Toolbar2 and StatusBar1 get their positions from placeBars, not here.
void MultiFrmWindow::buildBottomBars() {
    Toolbar2 = named(new QToolBar(this), QStringLiteral("Toolbar2"));
    Toolbar2->setMovable(false);
    Toolbar2->setFloatable(false);
    CheckAll = named(new QCheckBox(QStringLiteral("All SP"), Toolbar2), QStringLiteral("CheckAll"));
    Toolbar2->addWidget(CheckAll);
    // The window opens in the matrix view, which has no axis-range bar.
    Toolbar2->hide();

    StatusBar1 = named(new QStatusBar(this), QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Panels count from 1 and element 0 stays null, so SelectChannel can use panel numbers as
    // indexes.
    for (int i = 1; i <= 10; ++i) {
        StatusPanels[std::size_t(i)] =
            named(new QLabel(StatusBar1), arrayName("StatusBar1.Panels", i));
        StatusPanels[std::size_t(i)]->setTextFormat(Qt::PlainText);
        // The equal stretch factors divide the spare width evenly among the ten panels.
        StatusBar1->addWidget(StatusPanels[std::size_t(i)], 1);
    }
}

// Toolbar2 is placed even while hidden, so it is in position when a view shows it. In a window 600
// pixels high with both lower bars 24 high, StatusBar1 starts at 576 and Toolbar2 at 552.
void MultiFrmWindow::placeBars() {
    // Toolbar1 keeps to the top edge, StatusBar1 to the bottom edge and Toolbar2 sits directly
    // above it, each across the full width.
    const int w = width();
    const int toolbar1 = mmToPixelsRounded(design::kToolbar1Height);
    const int toolbar2 = mmToPixelsRounded(design::kToolbar2Height);
    const int status = mmToPixelsRounded(design::kStatusBarHeight);
    Toolbar1->setGeometry(0, 0, w, toolbar1);
    StatusBar1->setGeometry(0, height() - status, w, status);
    Toolbar2->setGeometry(0, height() - status - toolbar2, w, toolbar2);
}

// The bars are placed before the signal goes out, so that a listener measures them at their new
// size. Picture1 and VS1 are not moved here.
void MultiFrmWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBars();
    emit resized();
}
