/*
 * Builds the recalibration window's control tree once, from the constructor. Small helpers create
 * a control of a given class, name it and place it at a rectangle in twips; one build method per
 * area of the window calls them and stores the pointers in the window's public fields. Each
 * control gets its parent as it is made, so Qt deletes it with the window. The order in the
 * constructor matters: font and window size first, then the controls, then the text fitting over
 * the whole window, and the handlers last. The methods at the end convert between the client area
 * in pixels and the outer size in twips.
 */
#include "calibration_wizard/frm_main_window.h"

#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/frm_main_design.h"
#include "calibration_wizard/twips_geometry.h"
#include "platform/fitted_text.h"
#include "platform/twips_colour.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

namespace calibration_wizard {

namespace {

namespace d = design;

constexpr int kDesignFontPoints = 8;

// Spells an array element the way the design does: indexed("TxtH", 0) gives "TxtH(0)".
QString indexed(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// Shared maker behind the helpers below. W must be constructible from a parent pointer alone; the
// parent owns the new control, so the returned pointer must not be deleted by the caller.
template <class W> W* placed(QWidget* parent, const QRectF& twips, const QString& name) {
    auto* w = new W(parent);
    w->setObjectName(name);
    setTwipsGeometry(w, twips);
    return w;
}

QLabel* label(QWidget* parent, const QRectF& twips, const QString& name, const QString& text) {
    auto* l = placed<QLabel>(parent, twips, name);
    // Qt's default format guesses from the content and would read a text that looks like HTML as
    // markup; plain text shows it as it stands.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    return l;
}

// A caption at its design place, its text fitted to it.
QLabel* caption(QWidget* parent, const QRectF& twips, const QString& name, const QString& text) {
    QLabel* l = label(parent, twips, name, text);
    platform::fitText(l);
    return l;
}

QCheckBox* checkBox(QWidget* parent, const QRectF& twips, const QString& name,
                    const QString& text) {
    // Unlike label(), this helper and button() fit the text at once, so a caller that changes the
    // caption later has to fit it again.
    auto* c = placed<QCheckBox>(parent, twips, name);
    c->setText(text);
    platform::fitText(c);
    return c;
}

QPushButton* button(QWidget* parent, const QRectF& twips, const QString& name,
                    const QString& text) {
    auto* b = placed<QPushButton>(parent, twips, name);
    b->setText(text);
    platform::fitText(b);
    return b;
}

QGroupBox* frame(QWidget* parent, const QRectF& twips, const QString& name, const QString& text) {
    auto* f = placed<QGroupBox>(parent, twips, name);
    f->setTitle(text);
    // An untitled frame, such as Frame2 or Frame4, has no text to fit.
    if (!text.isEmpty())
        platform::fitText(f);
    return f;
}

QComboBox* list(QWidget* parent, const QRectF& twips, const QString& name,
                const QStringList& entries) {
    auto* c = placed<QComboBox>(parent, twips, name);
    c->addItems(entries);
    // Adding entries to an empty combo box makes the first one current. Setting -1 undoes that, so
    // the list starts with no choice and an empty current text.
    c->setCurrentIndex(-1);
    return c;
}

// A horizontal line from `left` to `right` at `top`, drawn in the given colour.
QFrame* line(QWidget* parent, double left, double top, double right, const QString& name,
             const QColor& colour) {
    auto* l =
        placed<QFrame>(parent, QRectF(left, top, right - left, platform::kTwipsPerPixel), name);
    // A child widget normally lets its parent's background show through; without this the Window
    // colour set below would not be painted. The line is thus a filled strip one pixel high, not a
    // frame shape.
    l->setAutoFillBackground(true);
    QPalette palette = l->palette();
    palette.setColor(QPalette::Window, colour);
    l->setPalette(palette);
    return l;
}

// The step-mark pictures: a green tick, a dark-red cross, an hourglass.
QPixmap markPicture(int which) {
    QPixmap picture(16, 16);
    // A new pixmap's content is undefined, so it is cleared before the mark is drawn; the parts
    // around the mark stay transparent.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    switch (which) {
    case 0:
        p.setPen(QPen(platform::colourFromValue(0x008000), 2.5));
        p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(7, 12), QPointF(13, 3)}));
        break;
    case 1:
        // The colour value has its red part in the lowest byte, which is why 0x0000C0 is the dark
        // red of the cross.
        p.setPen(QPen(platform::colourFromValue(0x0000C0), 2.5));
        p.drawLine(QPointF(3, 3), QPointF(13, 13));
        p.drawLine(QPointF(13, 3), QPointF(3, 13));
        break;
    // Every other value gives the hourglass. The corners run top left, top right, bottom left,
    // bottom right, so the two slanted sides cross at (8, 8) and form the two triangles.
    default:
        p.setPen(QPen(Qt::black, 1.5));
        p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(12, 2), QPointF(4, 14), QPointF(12, 14)}));
        break;
    }
    return picture;
}

QTableWidget* grid(QWidget* parent, const QRectF& twips, const QString& name) {
    auto* g = placed<QTableWidget>(parent, twips, name);
    // This stops editing by the user only; the program can still fill and change the cells.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

} // namespace

// The reference is kept in a QPointer, which turns null when the FrmMain object is destroyed. The
// window may therefore outlive it, provided code tests frm_ before each use.
FrmMainWindow::FrmMainWindow(FrmMain& frm, QWidget* parent) : QWidget(parent), frm_(&frm) {
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Trimwell"));
    // The design's sizes are made for an 8-point face.
    QFont designFont = font();
    // Child widgets inherit the window's font, so it has to be in place before the build methods,
    // whose helpers fit texts as each control is made.
    designFont.setPointSize(kDesignFontPoints);
    setFont(designFont);
    // Needed ahead of buildStatusBar(), which places the bar from the window's current width and
    // height.
    resizeOuterTwips(d::kWindow);
    buildTopRow();
    buildWizardFrame();
    buildHeaderFrame();
    buildTestArea();
    buildStatisticsPanel();
    buildEditorPanel();
    buildStatusBar();
    // Every caption, button and frame title in the face of this platform.
    platform::fitTexts(this);
    // Connected last, so the texts, check states and list selections set while building do not
    // reach a handler.
    connectHandlers();
}

FrmMainWindow::~FrmMainWindow() = default;

void FrmMainWindow::buildTopRow() {
    LabelVC = caption(this, d::LabelVC, QStringLiteral("LabelVC"), QStringLiteral("Test Spots"));
    // spotCountText() and spotCountTexts() hand these entries out as text and in this order,
    // leading zero of "05" included.
    CmbSpots = list(this, d::CmbSpots, QStringLiteral("CmbSpots"),
                    {QStringLiteral("05"), QStringLiteral("10"), QStringLiteral("20"),
                     QStringLiteral("40"), QStringLiteral("100"), QStringLiteral("200")});
    // Both port lists share these entries, so the same index means the same port in either of
    // them.
    const QStringList ports = {QStringLiteral("COM1"), QStringLiteral("COM2"),
                               QStringLiteral("COM3"), QStringLiteral("COM4")};
    LabelPort[0] = caption(this, d::LabelPort[0], indexed("LabelPort", 0), QStringLiteral("DUT"));
    CmbCommPort = list(this, d::CmbCommPort, QStringLiteral("CmbCommPort"), ports);
    LabelPort[1] =
        caption(this, d::LabelPort[1], indexed("LabelPort", 1), QStringLiteral("Equipment"));
    CmbEqPort = list(this, d::CmbEqPort, QStringLiteral("CmbEqPort"), ports);
    CekEEP = checkBox(this, d::CekEEP, QStringLiteral("CekEEP"), QStringLiteral("EEP"));
    CekEEP->hide();
    CekReport = checkBox(this, d::CekReport, QStringLiteral("CekReport"), QStringLiteral("Report"));
    CmdPrint = button(this, d::CmdPrint, QStringLiteral("CmdPrint"), QStringLiteral("Print"));
    // Stays out of sight until setPrintUsable(true) shows it.
    CmdPrint->hide();
    // This frame holds Check_SNs and Cmb_SNs, so hiding it hides both. Cmb_SNs is also hidden in
    // its own right and stays so when the frame appears, until showBrowsing(true) shows it.
    Picture_SNs = placed<QFrame>(this, d::Picture_SNs, QStringLiteral("Picture_SNs"));
    Picture_SNs->hide();
    Check_SNs =
        checkBox(Picture_SNs, d::Check_SNs, QStringLiteral("Check_SNs"), QStringLiteral("SNs"));
    Cmb_SNs = list(Picture_SNs, d::Cmb_SNs, QStringLiteral("Cmb_SNs"), {});
    // Lets a serial number be typed as well as picked. It also creates the line edit that
    // connectTestAreaHandlers() watches; before this call lineEdit() is null.
    Cmb_SNs->setEditable(true);
    Cmb_SNs->hide();
    Picture1 = placed<QFrame>(this, d::Picture1, QStringLiteral("Picture1"));
    // The frame can take the focus by Tab or by a click as well as from focusAwayFromTestArea(),
    // which moves the focus here to get it out of the limit boxes.
    Picture1->setFocusPolicy(Qt::StrongFocus);
    Line1[0] = line(this, 0, d::Line1Top[0], d::kLine1Right, indexed("Line1", 0),
                    palette().color(QPalette::Light));
    Line1[1] = line(this, 0, d::Line1Top[1], d::kLine1Right, indexed("Line1", 1),
                    palette().color(QPalette::Dark));
    // LineS starts at the left edge of the "DUT" caption and ends a fixed length further on, so it
    // follows when that caption moves in the design.
    const double lineSLeft = d::LabelPort[0].left();
    LineS = line(this, lineSLeft, d::LineSTop, lineSLeft + d::kLineSLength, QStringLiteral("LineS"),
                 palette().color(QPalette::WindowText));
    LineS->hide();
}

void FrmMainWindow::buildWizardFrame() {
    Frame2 = frame(this, d::Frame2, QStringLiteral("Frame2"), QString());
    // Frame1 lies inside Frame2, so disabling Frame2, as showBrowsing() does, also disables the
    // step captions and marks along with the buttons and check boxes.
    Frame1 = frame(Frame2, d::Frame1, QStringLiteral("Frame1"), QStringLiteral("Process "));
    const QString steps[3] = {QStringLiteral("Base"), QStringLiteral("Volt."),
                              QStringLiteral("Curr.")};
    // The index has two meanings here: for ImgPro and LabPro it is the step, for Image1 the kind
    // of picture. Each step mark starts as the tick, hidden.
    for (int i = 0; i < 3; ++i) {
        ImgPro[i] = label(Frame1, d::ImgPro[i], indexed("ImgPro", i), QString());
        ImgPro[i]->setPixmap(markPicture(0));
        ImgPro[i]->hide();
        LabPro[i] = caption(Frame1, d::LabPro[i], indexed("LabPro", i), steps[i]);
        // 240 twips are 16 pixels at 96 dpi, the size markPicture() draws.
        Image1[i] = label(this, QRectF(0, 0, 240, 240), indexed("Image1", i), QString());
        Image1[i]->setPixmap(markPicture(i));
        Image1[i]->hide();
    }
    CekOnlyRead = checkBox(Frame2, d::CekOnlyRead, QStringLiteral("CekOnlyRead"),
                           QStringLiteral("Only read"));
    CekSmallCal = checkBox(Frame2, d::CekSmallCal, QStringLiteral("CekSmallCal"),
                           QStringLiteral("Nicety Cal."));
    Command1[0] = button(Frame2, d::Command1[0], indexed("Command1", 0), QStringLiteral("Back  <"));
    Command1[0]->setEnabled(false);
    Command1[1] =
        button(Frame2, d::Command1[1], indexed("Command1", 1), QStringLiteral("Next   >"));
    Label4[4] = caption(Frame2, d::Label4_4, indexed("Label4", 4), QStringLiteral("Progress"));
    ProgressBar1 = placed<QProgressBar>(Frame2, d::ProgressBar1, QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
}

void FrmMainWindow::buildHeaderFrame() {
    Frame4 = frame(this, d::Frame4, QStringLiteral("Frame4"), QString());
    // Rows: client model, equipment, ambient temperature, tester, serial number, model list.
    const struct {
        // Index into TxtH and TxtHTop. It differs from the caption's index: box 0 goes with
        // Label4[3], boxes 1 to 3 with Label4[0] to Label4[2], and box 4 with Label3.
        int box;
        int caption; // Label4 index; -1 for Label3
        const char* captionText;
        const char* text;
    } rows[5] = {{0, 3, "Client Model", "0000"},
                 {1, 0, "Equipment", "HP-34401A 6.5DMM SN:US51827304"},
                 {2, 1, "Ambient Temp (Deg C)", "25"},
                 {3, 2, "Tested By", "K512-031"},
                 {4, -1, "SN", "00000000"}};
    for (const auto& row : rows) {
        const double top = d::TxtHTop[row.box];
        // A caption's place follows from its box: it sits kCaptionOffset below the box's top and
        // reaches from the caption column exactly to the box column.
        const QRectF captionPlace(d::kHeaderCaptionLeft, top + d::kCaptionOffset,
                                  d::kHeaderBoxLeft - d::kHeaderCaptionLeft, d::kCaptionHeight);
        const QString captionText = QString::fromLatin1(row.captionText);
        if (row.caption >= 0)
            Label4[row.caption] =
                caption(Frame4, captionPlace, indexed("Label4", row.caption), captionText);
        else
            Label3 = caption(Frame4, captionPlace, QStringLiteral("Label3"), captionText);
        // The first four boxes share left edge, width and height and differ in their top alone.
        // The serial number box has a rectangle of its own, while its caption still takes its top
        // from TxtHTop[4].
        const QRectF boxPlace =
            row.box == 4 ? d::TxtH4
                         : QRectF(d::kHeaderBoxLeft, top, d::kHeaderBoxWidth, d::kTextBoxHeight);
        TxtH[row.box] = placed<QLineEdit>(Frame4, boxPlace, indexed("TxtH", row.box));
        TxtH[row.box]->setText(QString::fromLatin1(row.text));
        // setText() leaves the cursor at the end, which scrolls a text longer than the box, such
        // as the equipment entry, to its tail. Moving the cursor back shows the beginning.
        TxtH[row.box]->setCursorPosition(0);
    }
    CmdReadSN = button(Frame4, d::CmdReadSN, QStringLiteral("CmdReadSN"), QStringLiteral("..."));
    CmdReadSN->setToolTip(QStringLiteral("Read SN"));
    Label2 = caption(Frame4,
                     QRectF(d::kHeaderCaptionLeft, d::CmbModel.top() + d::kCaptionOffset,
                            d::kHeaderBoxLeft - d::kHeaderCaptionLeft, d::kCaptionHeight),
                     QStringLiteral("Label2"), QStringLiteral("Max Output V & I"));
    CmbModel =
        list(Frame4, d::CmbModel, QStringLiteral("CmbModel"),
             {QStringLiteral("20V/10A"), QStringLiteral("40V/5A"), QStringLiteral("60V/3.3A")});
}

void FrmMainWindow::buildTestArea() {
    PC = new InstructionPanel(this);
    PC->setObjectName(QStringLiteral("PC"));
    setTwipsGeometry(PC, d::PC);
    PC->hide();
    FGridV = grid(this, d::FGridV, QStringLiteral("FGridV"));
    FGridC = grid(this, d::FGridC, QStringLiteral("FGridC"));
    FGridV->hide();
    FGridC->hide();
    const char* chartNames[2] = {"PVV", "PCV"};
    const QString limits[2][2] = {{QStringLiteral("0.5V"), QStringLiteral("-0.5V")},
                                  {QStringLiteral("0.05A"), QStringLiteral("-0.05A")}};
    // Runs once for voltage (k = 0) and once for current (k = 1). Both panels use the same inner
    // rectangles, so their contents line up. Row k of limits holds the upper limit, then the
    // lower: k = 1, i = 1 fills LC(1) with "-0.05A".
    for (int k = 0; k < 2; ++k) {
        PB[k] = placed<QFrame>(this, d::PB[k], indexed("PB", k));
        PB[k]->hide();
        QFrame* chart = placed<QFrame>(PB[k], d::ChartBox, QString::fromLatin1(chartNames[k]));
        chart->setAutoFillBackground(true);
        QPalette black = chart->palette();
        black.setColor(QPalette::Window, Qt::black);
        chart->setPalette(black);
        // It has to be a reference: with a copy the new pointers would land in a local array, and
        // LV and LC would stay null.
        auto& boxes = k == 0 ? LV : LC;
        for (int i = 0; i < 2; ++i) {
            boxes[i] = placed<QLineEdit>(PB[k], d::LimitBox[i], indexed(k == 0 ? "LV" : "LC", i));
            boxes[i]->setText(limits[k][i]);
            platform::fitText(boxes[i]);
        }
        (k == 0 ? PVV : PCV) = chart;
    }
    LVA = label(PB[0], d::LVA, QStringLiteral("LVA"), QStringLiteral("0.0V"));
    LCA = label(PB[1], d::LCA, QStringLiteral("LCA"), QStringLiteral("0.00A"));
    // Opening captions for the first and last spot; setSpotLabel() puts other numbers in and
    // adapts the label's width.
    const QString spotLabels[2] = {QStringLiteral("1"), QStringLiteral("20")};
    for (int i = 0; i < 2; ++i) {
        LVT[i] = label(PB[0], d::LVT[i], indexed("LVT", i), spotLabels[i]);
        LCT[i] = label(PB[1], d::LCT[i], indexed("LCT", i), spotLabels[i]);
    }
    for (QLabel* right : {LVA, LCA, LVT[0], LVT[1], LCT[0], LCT[1]})
        right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void FrmMainWindow::buildStatisticsPanel() {
    // In Qt a sibling made later lies higher, so this panel starts out above the grids and charts;
    // raiseStatisticsPanel() can bring it to the top again.
    Frame3 = frame(this, d::Frame3, QStringLiteral("Frame3"), QString());
    Frame3->hide();
    Label6 = label(Frame3, d::Label6, QStringLiteral("Label6"), QStringLiteral("TEST REPORT"));
    Label6->setAlignment(Qt::AlignCenter);
    const QString captions[3] = {QStringLiteral("Client Model"), QStringLiteral("Tested By"),
                                 QStringLiteral("Test Date For")};
    for (int i = 0; i < 3; ++i)
        Label5[i] = caption(Frame3, d::Label5[i], indexed("Label5", i), captions[i]);
    for (int i = 0; i < 2; ++i) {
        // Both lists start empty; showStatisticsFilter() fills them.
        Cmb3[i] = list(Frame3, d::Cmb3[i], indexed("Cmb3", i), {});
        TxtDate[i] = placed<QLineEdit>(Frame3, d::TxtDate[i], indexed("TxtDate", i));
    }
    Cmd3 = button(Frame3, d::Cmd3, QStringLiteral("Cmd3"), QStringLiteral("OK"));
    FGrid3 = grid(Frame3, d::FGrid3, QStringLiteral("FGrid3"));
    // Serves as a raised background and is disabled so that it cannot be pressed. It must be made
    // before LBTotal, or it would cover the summary line.
    Command3 = button(Frame3, d::Command3, QStringLiteral("Command3"), QString());
    Command3->setEnabled(false);
    // The summary line's text grows with the numbers in it.
    LBTotal = placed<platform::FittedLabel>(Frame3, d::LBTotal, QStringLiteral("LBTotal"));
    LBTotal->setTextFormat(Qt::PlainText);
    LBTotal->setText(QStringLiteral("Average:"));
}

void FrmMainWindow::buildEditorPanel() {
    PEEP = placed<QFrame>(this, d::PEEP, QStringLiteral("PEEP"));
    PEEP->hide();
    Frame5 = frame(PEEP, d::Frame5, QStringLiteral("Frame5"), QStringLiteral("Single Row Handle"));
    const QString captions[6] = {QStringLiteral("Add"), QStringLiteral("ED1"),
                                 QStringLiteral("ED2"), QStringLiteral("ED3"),
                                 QStringLiteral("ED4"), QStringLiteral("+")};
    const QString texts[6] = {QStringLiteral("000"), QStringLiteral("00"), QStringLiteral("00"),
                              QStringLiteral("00"),  QStringLiteral("00"), QStringLiteral("0")};
    for (int i = 0; i < 6; ++i) {
        // The caption copies the left edge and width of its box, so only the boxes have places in
        // the design and each caption stays over its own box.
        const QRectF box = d::Text1[i];
        Label1[i] = caption(Frame5, QRectF(box.left(), d::kText1CaptionTop, box.width(), 195),
                            indexed("Label1", i), captions[i]);
        Text1[i] = placed<QLineEdit>(Frame5, box, indexed("Text1", i));
        Text1[i]->setText(texts[i]);
    }
    // Has the same caption as CmdWrite below; the parent frame and the object name tell the two
    // apart.
    CmdWrite_a_R =
        button(Frame5, d::CmdWrite_a_R, QStringLiteral("CmdWrite_a_R"), QStringLiteral("Write"));
    CmdRead = button(PEEP, d::CmdRead, QStringLiteral("CmdRead"), QStringLiteral("Read"));
    CmdWrite = button(PEEP, d::CmdWrite, QStringLiteral("CmdWrite"), QStringLiteral("Write"));
    CmdClear = button(PEEP, d::CmdClear, QStringLiteral("CmdClear"), QStringLiteral("Clear"));
    Grid1 = grid(PEEP, d::Grid1, QStringLiteral("Grid1"));
}

void FrmMainWindow::buildStatusBar() {
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Panel 1 is as wide as its design or its text; panel 2 takes the rest of the bar, its text
    // set smaller where it is longer than that, and never pushes the bar past the window's edge.
    StatusPanels[1] = new QLabel(StatusBar1);
    StatusPanels[2] = new platform::FittedLabel(StatusBar1);
    // Starts at 1 because StatusPanels[0] stays null.
    for (int panel = 1; panel <= 2; ++panel) {
        StatusPanels[panel]->setObjectName(indexed("StatusBar1.Panels", panel));
        StatusPanels[panel]->setTextFormat(Qt::PlainText);
    }
    StatusPanels[1]->setMinimumWidth(platform::twipsToPixelsRounded(d::kStatusPanel1Width));
    // Ignored takes the label's size hint out of the layout, so a long text cannot demand width;
    // the stretch of 1 given on adding it then hands it the space left over.
    StatusPanels[2]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    StatusBar1->addWidget(StatusPanels[1]);
    // The panels' texts take the bar's whole height; a sunken line parts them.
    auto* parting = new QFrame(StatusBar1);
    parting->setObjectName(QStringLiteral("StatusBar1.Parting"));
    parting->setFrameShape(QFrame::VLine);
    parting->setFrameShadow(QFrame::Sunken);
    StatusBar1->addWidget(parting);
    StatusBar1->addWidget(StatusPanels[2], 1);
    StatusBar1->hide();
    // No layout manages the bar within the window, so its place is set by hand and has to be set
    // again when the window's size changes.
    placeStatusBar();
}

void FrmMainWindow::placeStatusBar() {
    const int height = platform::twipsToPixelsRounded(d::kStatusBarHeight);
    // The local height hides the method of that name, hence this->. The bar spans the full width
    // at the bottom: in a window 600 pixels high, a bar of 25 would start at y = 575.
    StatusBar1->setGeometry(0, this->height() - height, width(), height);
}

// The border and caption come from the design's fixed allowance, not from the frame the window
// system really draws. Together with resizeOuterTwips() this gives back the size that was set,
// apart from rounding to whole pixels.
QSizeF FrmMainWindow::outerTwips() const {
    return QSizeF(platform::pixelsToTwips(width()), platform::pixelsToTwips(height())) +
           d::kFrameAllowance;
}

void FrmMainWindow::resizeOuterTwips(QSizeF outer) {
    // QWidget::resize() sets the size without the window frame, so the allowance comes off first.
    const QSizeF client = outer - d::kFrameAllowance;
    resize(platform::twipsToPixelsRounded(client.width()),
           platform::twipsToPixelsRounded(client.height()));
}

} // namespace calibration_wizard
