// The controls of the enlarged view PBS and of the axis-range bar Toolbar2.

#include "multi_panel/multi_frm_window.h"

#include "multi_panel/axis_label.h"
#include "multi_panel/enlarged_view.h"
#include "multi_panel/millimetres.h"
#include "multi_panel/mm_geometry.h"
#include "multi_panel/plot_box.h"
#include "multi_panel/view_geometry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolBar>

namespace {

// Width in millimetres of the editable boxes on the axis bar; buildAxisBar turns it into whole
// pixels.
constexpr double kAxisComboWidth = 17; // mm

} // namespace

// Fills PBS with the plot box TPS and its axis labels, so PBS must exist before this runs. The
// labels are children of PBS, not of TPS, because they stand outside the plot.
void MultiFrmWindow::buildEnlargedView() {
    TPS = new multi_panel::PlotBox(PBS);
    TPS->setObjectName(QStringLiteral("TPS"));
    multi_panel::setMmGeometry(TPS, {10, 3, 30, 20});
    // A plain child widget leaves its background to its parent; without this flag the dark grey
    // Window colour set below would not be painted.
    TPS->setAutoFillBackground(true);
    QPalette palette = TPS->palette();
    palette.setColor(QPalette::Window, QColor(64, 64, 64));
    // The grid is drawn in the box's drawing colour, the system's button-text colour.
    palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ButtonText));
    // The palette above is a copy, so nothing takes effect until it is set back here.
    // PlotBox::foreColour later reads the WindowText entry from it.
    TPS->setPalette(palette);

    // Builds an object name from array and index: "LabSV" and 3 give "LabSV(3)".
    const auto name = [](const char* array, int index) {
        return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
    };
    // Eleven labels per column, 0 to 10, mark both ends and the nine steps between. The three
    // columns share the index k and differ in colour and name.
    for (int k = 0; k <= 10; ++k) {
        const auto i = std::size_t(k);
        LabSV[i] = multi_panel::makeAxisLabel(PBS, name("LabSV", k), QColor(255, 255, 0),
                                              Qt::AlignRight, multi_panel::kValueLabelSize);
        LabSC[i] = multi_panel::makeAxisLabel(PBS, name("LabSC", k), QColor(255, 0, 0),
                                              Qt::AlignRight, multi_panel::kValueLabelSize);
        LabSW[i] = multi_panel::makeAxisLabel(PBS, name("LabSW", k), QColor(0, 192, 0),
                                              Qt::AlignRight, multi_panel::kValueLabelSize);
    }
    // One alignment per time label, by index: label 0 is right-aligned, label 1 centred and label
    // 2 left-aligned.
    const Qt::Alignment timeAlignments[] = {Qt::AlignRight, Qt::AlignHCenter, Qt::AlignLeft};
    for (int j = 0; j < 3; ++j)
        LabST[std::size_t(j)] =
            multi_panel::makeAxisLabel(PBS, name("LabST", j), QColor(224, 224, 224),
                                       timeAlignments[j], multi_panel::kEnlargedTimeLabelSize);
}

// Runs in two passes: the first creates the boxes in the order of AxisCombo, the second gives each
// its name and its own member pointer. Toolbar2 must exist already, as it becomes the parent of
// the widgets.
void MultiFrmWindow::buildAxisBar() {
    using multi_panel::AxisCombo;
    for (int k = 0; k < multi_panel::kAxisCombos; ++k) {
        const auto combo = AxisCombo(k);
        auto* caption = new QLabel(multi_panel::axisComboCaption(combo), Toolbar2);
        caption->setObjectName(QStringLiteral("P4Lable4(%1)").arg(k));
        caption->setTextFormat(Qt::PlainText);
        Toolbar2->addWidget(caption);
        auto* box = new QComboBox(Toolbar2);
        box->setEditable(true);
        // Text typed by the operator stays in the edit field; pressing Enter does not add it to
        // the list of entries.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(multi_panel::axisComboEntries(combo));
        // Adding entries to an empty box selects the first one. Index -1 takes that back, so the
        // box starts with no choice and an empty edit field.
        box->setCurrentIndex(-1);
        box->setFixedWidth(multi_panel::mmToPixelsRounded(kAxisComboWidth));
        Toolbar2->addWidget(box);
        P4Lable4[std::size_t(k)] = caption;
        axisCombos[std::size_t(k)] = box;
    }
    // These names and the pointers below are matched to axisCombos by position alone. A change in
    // the order of AxisCombo must be made in both lists, and kAxisCombos must not exceed their
    // eight entries.
    const char* names[] = {"CmbVMin", "CmbVMax", "CmbCMin", "CmbCMax",
                           "CmbWMin", "CmbWMax", "CmbTMin", "CmbTLen"};
    QComboBox** boxes[] = {&CmbVMin, &CmbVMax, &CmbCMin, &CmbCMax,
                           &CmbWMin, &CmbWMax, &CmbTMin, &CmbTLen};
    // Afterwards CmbVMin and axisCombos[0] are the same box, and so on up to CmbTLen and
    // axisCombos[7]; neither way of reaching it owns a second widget.
    for (int k = 0; k < multi_panel::kAxisCombos; ++k) {
        *boxes[k] = axisCombos[std::size_t(k)];
        axisCombos[std::size_t(k)]->setObjectName(QString::fromLatin1(names[k]));
    }
}

// Creates the preview, its two sliders and the value labels, and places controls that must have
// been created before: Check1, the Label1 entries, CmdCancel and CmdOK.
void MultiFrmWindow::buildThumbSizeControls() {
    using multi_panel::setMmGeometry;
    PBTB = new QFrame(PBT);
    PBTB->setObjectName(QStringLiteral("PBTB"));
    setMmGeometry(PBTB, {12, 12, 60, 45});
    // PT is a child of PBTB, so its position counts from the corner of that frame and whatever
    // reaches beyond the frame's 60 by 45 mm is cut off.
    PT = new QFrame(PBTB);
    PT->setObjectName(QStringLiteral("PT"));
    PT->setAutoFillBackground(true);
    QPalette plot = PT->palette();
    plot.setColor(QPalette::Window, QColor(64, 64, 64));
    PT->setPalette(plot);
    setMmGeometry(PT, {0, 0, 35, 26});

    const auto slider = [this](Qt::Orientation orientation, const char* name, int minimum,
                               const QRectF& place) {
        auto* s = new QSlider(orientation, PBT);
        s->setObjectName(QString::fromLatin1(name));
        // Both ends are the minimum at first, so the slider rests at 20 or 15 and cannot be moved
        // until a larger maximum is set.
        s->setRange(minimum, minimum);
        s->setSingleStep(1);
        s->setPageStep(5);
        setMmGeometry(s, place);
        return s;
    };
    // Above and left of the preview area, as long as it is.
    SliderH = slider(Qt::Horizontal, "SliderH", 20, {12, 4, 60, 7});
    SliderV = slider(Qt::Vertical, "SliderV", 15, {4, 12, 7, 45});
    // The height grows downwards, as the preview does.
    SliderV->setInvertedAppearance(true);

    // Makes an empty value label in PTool, 4 mm high. Each is placed where the caption above it
    // ends: 9 + 4 = 13 for LabWidth and 19 + 4 = 23 for LabHeight.
    const auto value = [this](const char* name, double top) {
        auto* label = new QLabel(PTool);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextFormat(Qt::PlainText);
        setMmGeometry(label, {0.5, top, 17, 4});
        return label;
    };
    setMmGeometry(Check1, {0.5, 2, 17.5, 5});
    setMmGeometry(Label1[2], {0.5, 9, 17, 4});
    LabWidth = value("LabWidth", 13);
    setMmGeometry(Label1[1], {0.5, 19, 17, 4});
    LabHeight = value("LabHeight", 23);
    setMmGeometry(CmdCancel, {0.5, 20, 17, 6.5});
    setMmGeometry(CmdOK, {0.5, 28, 17, 6.5});
}
