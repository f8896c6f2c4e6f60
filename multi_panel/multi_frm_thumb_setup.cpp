// The thumbnail-size panel.

#include "multi_panel/multi_frm.h"

#include "multi_panel/millimetres.h"
#include "multi_panel/mm_geometry.h"
#include "multi_panel/multi_frm_window.h"
#include "multi_panel/plot_box.h"
#include "multi_panel/thumb_size.h"
#include "multi_panel/window_design.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/fitted_text.h"
#include "platform/number_text.h"
#include "shell/control_database.h"
#include "shell/mdi_frm.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>

namespace {

using multi_panel::ThumbSize;

// The Property of a SYS row; nothing when the row is missing.
std::optional<QString> sysProperty(platform::db::Recordset* sys, const QString& object) {
    // A null record set counts as a missing row. A row whose property is empty gives an empty
    // string, which is not the same as nothing.
    if (!sys || !sys->findFirst(QStringLiteral("Object"), object))
        return std::nullopt;
    return sys->value(QStringLiteral("Property")).toString();
}

// Returns true only when the value was stored. IfMissing::Skip leaves a missing row missing. The
// error is read for the warning on failure, so the pointer must not be null.
bool storeSysProperty(platform::db::Recordset* sys, const QString& object, const QString& property,
                      platform::db::Error* error) {
    if (!sys || shell::storeSetting(*sys, object, property, shell::IfMissing::Skip, error) !=
                    shell::StoreResult::Stored) {
        qWarning("MultiFrm.CmdOK_Click: %s not stored: %s", qUtf8Printable(object),
                 qUtf8Printable(error->message));
        return false;
    }
    return true;
}

// H is the width, from the horizontal slider, and V the height, from the vertical one.
ThumbSize sliders(const MultiFrmWindow& w) {
    return {w.SliderH->value(), w.SliderV->value()};
}

// Values given from code run no Scroll handler; each slider keeps them within its range.
void setSliders(MultiFrmWindow& w, ThumbSize size) {
    // Without the blockers the first setValue would run a Scroll handler while the other slider
    // still held its old value, and that handler sets both again.
    const QSignalBlocker quietH(w.SliderH);
    const QSignalBlocker quietV(w.SliderV);
    w.SliderH->setValue(size.H);
    w.SliderV->setValue(size.V);
}

} // namespace

void MultiFrm::connectThumbSetup() {
    MultiFrmWindow& w = *window_;
    connect(w.CmdOK, &QPushButton::clicked, this, &MultiFrm::CmdOK_Click);
    // Only the operator's moves reach these: values set from code are given with signals off.
    connect(w.SliderH, &QSlider::valueChanged, this, &MultiFrm::SliderH_Scroll);
    connect(w.SliderV, &QSlider::valueChanged, this, &MultiFrm::SliderV_Scroll);
}

// Measures the panel in millimetres, has layoutThumbSetup work out the places, then applies them.
// The sliders get their lengths first, then their maxima, then the stored size.
void MultiFrm::LayoutThumbSetupPanel() {
    if (!window_)
        return;
    using namespace multi_panel;
    MultiFrmWindow& w = *window_;
    const ThumbSetupLayout l =
        layoutThumbSetup(mmGeometry(w.Picture1).size(), mmGeometry(w.PBTB), mmGeometry(w.PBT));
    if (l.PBT)
        setMmGeometry(w.PBT, *l.PBT);
    if (l.PBTB)
        setMmGeometry(w.PBTB, *l.PBTB);
    setMmSize(w.SliderH, {*l.sliderHWidth, mmGeometry(w.SliderH).height()});
    setMmSize(w.SliderV, {mmGeometry(w.SliderV).width(), *l.sliderVHeight});
    {
        // The largest plot is the preview area; a minimum stays the slider's own.
        const QSignalBlocker quietH(w.SliderH);
        const QSignalBlocker quietV(w.SliderV);
        // The maximum never falls below the minimum: with a minimum of 20 and room for 15, it
        // becomes 20.
        w.SliderH->setMaximum(std::max(*l.maximumH, w.SliderH->minimum()));
        w.SliderV->setMaximum(std::max(*l.maximumV, w.SliderV->minimum()));
    }
    // The maxima have to be set before this: a slider cuts a value to its range, so with an old
    // maximum of 50 a stored 80 would turn into 50. The stored sizes are rounded to whole numbers,
    // halves to the even one, so 42.5 gives 42.
    setSliders(w, {platform::roundHalfEvenInt(frame_.controlData().ThumbnailW),
                   platform::roundHalfEvenInt(frame_.controlData().ThumbnailH)});
    const QRectF tool = mmGeometry(w.PTool);
    setMmGeometry(w.PTool, {*l.pToolLeft, tool.top(), tool.width(), *l.pToolHeight});
    moveMm(w.CmdOK, {mmGeometry(w.CmdOK).left(), *l.cmdOKTop});
    moveMm(w.CmdCancel, {mmGeometry(w.CmdCancel).left(), *l.cmdCancelTop});
    // The tool strip is narrow: a caption longer than its place is set smaller, not cut.
    for (QWidget* caption : {static_cast<QWidget*>(w.Check1), static_cast<QWidget*>(w.Label1[1]),
                             static_cast<QWidget*>(w.Label1[2])})
        platform::fitText(caption);
    KeepThumbAspect();
}

// Runs after the stored size is loaded and when the check box is clicked. The corrected pair is
// written back with signals off, so the preview has to be called for by hand.
void MultiFrm::KeepThumbAspect() {
    if (!window_)
        return;
    setSliders(*window_,
               multi_panel::keepThumbAspect(window_->Check1->isChecked(), sliders(*window_)));
    ShowThumbPreview();
}

void MultiFrm::SliderH_Scroll() {
    if (!window_)
        return;
    MultiFrmWindow& w = *window_;
    // A move of one slider may change the other too, so the pair is set together and the other
    // slider's maximum is passed along.
    setSliders(
        w, multi_panel::sliderHScrolled(w.Check1->isChecked(), sliders(w), w.SliderV->maximum()));
    ShowThumbPreview();
}

void MultiFrm::SliderV_Scroll() {
    if (!window_)
        return;
    MultiFrmWindow& w = *window_;
    setSliders(
        w, multi_panel::sliderVScrolled(w.Check1->isChecked(), sliders(w), w.SliderH->maximum()));
    ShowThumbPreview();
}

void MultiFrm::ShowThumbPreview() {
    if (!window_)
        return;
    MultiFrmWindow& w = *window_;
    // Read back from the sliders, so the preview and both labels show the size after the sliders'
    // limits have been applied.
    const ThumbSize size = sliders(w);
    multi_panel::setMmGeometry(
        w.PT, multi_panel::thumbPreview(multi_panel::mmGeometry(w.PBTB).size(), size));
    w.LabHeight->setText(QString::number(size.V));
    w.LabWidth->setText(QString::number(size.H));
}

void MultiFrm::Check1_Click() {
    KeepThumbAspect();
}

// Stores what has changed, applies the size to the thumbnails if they differ from it, and closes
// the panel through CmdCancel_Click.
void MultiFrm::CmdOK_Click() {
    if (!window_)
        return;
    using namespace multi_panel;
    MultiFrmWindow& w = *window_;
    setBusyPointer(true);
    const ThumbSize size = sliders(w);
    const QString width = QStringLiteral("ThumbnailW"), height = QStringLiteral("ThumbnailH");
    const QString scale = QStringLiteral("Scale43");
    // Only the rows that exist and hold another value are written; a missing row is never made,
    // and its size is then neither stored nor applied.
    shell::ControlData& data = frame_.controlData();
    platform::db::Recordset* sys = data.RsSys.get();
    const ThumbSizeStore store =
        thumbSizeStore(sysProperty(sys, width), sysProperty(sys, height), sysProperty(sys, scale),
                       size, w.Check1->isChecked());
    // After a failure that another program caused, the rest would only wait for it again.
    platform::db::Error error;
    // The size in use changes only after its row has been stored. Width and height go separately:
    // if the width is stored and the height fails, data holds the new width with the old height.
    if (store.ThumbnailW && storeSysProperty(sys, width, *store.ThumbnailW, &error))
        data.ThumbnailW = float(size.H);
    if (!error.fromSharing() && store.ThumbnailH &&
        storeSysProperty(sys, height, *store.ThumbnailH, &error))
        data.ThumbnailH = float(size.V);
    if (!error.fromSharing() && store.Scale43)
        storeSysProperty(sys, scale, *store.Scale43, &error);
    platform::tellSharingFailure(window_, error);
    // The panel may have closed while the failure message was shown.
    if (!window_)
        return;

    // The first plot speaks for all of them, because the loop below gives every plot the same
    // size. When it already fits, resizing and redrawing are skipped.
    const QRectF plot = mmGeometry(w.TP[0]);
    if (thumbnailsTakeSize(float(plot.width()), float(plot.height()), data.ThumbnailW,
                           data.ThumbnailH)) {
        const double W = data.ThumbnailW, H = data.ThumbnailH;
        const double readoutHeight = mmGeometry(w.TD[0]).height();
        for (int i = 0; i < kSlots; ++i) {
            const auto s = std::size_t(i);
            // A readout takes the new width but keeps its own height.
            setMmSize(w.TD[s], {W, mmGeometry(w.TD[s]).height()});
            setMmSize(w.TP[s], {W, H});
            // The outer box holds readout and plot with room to spare: for a 60 by 45 plot and a
            // readout 10 high it becomes 90 by 66.
            setMmSize(w.TS[s], {W + 30, H + readoutHeight + 11});
        }
        // Hidden while its boxes move; CmdCancel_Click shows it again when neither button 9 nor
        // button 6 is pressed.
        w.PBM->hide();
        LayoutThumbnails();
        ArrangeThumbnails();
        DrawTrendPlots();
    }
    CmdCancel_Click();
    setBusyPointer(false);
}

void MultiFrm::CmdCancel_Click() {
    if (!window_)
        return;
    MultiFrmWindow& w = *window_;
    // Closes the panel without storing and returns to the view the toolbar holds.
    w.PBT->hide();
    w.setPressed(10, false);
    // Button 9 is asked first, so it wins if button 6 is pressed as well; the thumbnails appear
    // only when both are up.
    if (w.pressed(9)) {
        w.PBC->show();
    } else if (w.pressed(6)) {
        w.PBS->show();
    } else {
        w.PBM->show();
        w.VS1->show();
        using multi_panel::pixelsToMm;
        // Picture1 gets what the bars leave. With 300 by 200 inside, a toolbar of 10, a status bar
        // of 6 and a scroll bar 5 wide, it starts at 10 and measures 295 by 184.
        const double top = pixelsToMm(w.Toolbar1->height());
        const double width = w.innerWidth() - pixelsToMm(w.VS1->width());
        const double height = w.innerHeight() - top - pixelsToMm(w.StatusBar1->height());
        multi_panel::setMmGeometry(w.Picture1, {0, top, width, height});
    }
}
