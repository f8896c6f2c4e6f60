// The output dialog: handing the chosen action over, and the panel's wait for the dialog.

#include "multi_panel/multi_frm.h"

#include "multi_panel/multi_frm_window.h"
#include "multi_panel/out_put_frm.h"
#include "multi_panel/output_grid.h"
#include "shell/mdi_frm.h"

#include <QAction>
#include <QComboBox>

void MultiFrm::OutputHandOver(int Button) {
    output.OutputMode = qint16(Button);
    for (int i = 0; i < multi_panel::kSlots; ++i) {
        multi_panel::OutputPSRec& entry = output.OutputPS[std::size_t(i)];
        const multi_panel::SupplySlot& slot = state.Supply[std::size_t(i)];
        entry.Connected = slot.Connect;
        entry.Location = slot.Location;
        entry.Description = slot.Description;
    }
    output.OutputClosed = false;
    output.OutputCancelled = true;
    TimerGETD.stop();
    // A dialog that is open already keeps its captions and rows; the last mode decides.
    if (!outPutFrm_) {
        outPutFrm_ = new OutPutFrm(&frame_, output.OutputMode, output.OutputPS);
        connect(outPutFrm_, &OutPutFrm::confirmed, this, &MultiFrm::OutPutFrm_Confirmed);
        connect(outPutFrm_, &OutPutFrm::unloaded, this, &MultiFrm::OutPutFrm_Unloaded);
    }
    outPutFrm_->show();
    outPutFrm_->raise();
    outputWaiting_ = true;
}

void MultiFrm::OutPutFrm_Confirmed(const multi_panel::OutputChoice& choice) {
    output.take(choice);
}

void MultiFrm::OutPutFrm_Unloaded() {
    output.OutputClosed = true;
    if (!outputWaiting_)
        return;
    // The action runs once the dialog's own handler has returned, never inside it.
    QMetaObject::invokeMethod(
        this, [this, opening = opening_] { endOutputWait(opening); }, Qt::QueuedConnection);
}

void MultiFrm::endOutputWait(const supply_session::OpeningToken& opening) {
    // The panel has closed (and the wait with it) since the dialog unloaded: nothing runs.
    if (!outputWaiting_ || !opening || opening != opening_ || !opening->live())
        return;
    outputWaiting_ = false;
    if (!output.OutputCancelled) {
        switch (output.OutputMode) {
        case multi_panel::kSaveLogMode:
            SaveGroupLog();
            break;
        case multi_panel::kExportMode:
            ExportGroupLogXls();
            break;
        case multi_panel::kPrintMode:
            PrintGroupLog();
            break;
        default:
            break;
        }
        // An action that let events run may have seen the panel close, or the dialog asked for
        // again: that wait decides about polling now.
        if (opening != opening_ || !opening->live() || outputWaiting_)
            return;
    }
    // Polling comes back only in the live view: a stored log or an opened file shown must not
    // take in live readings.
    if (showsLiveView()) {
        if (!TimerGETD.isActive())
            TimerGETD.start();
    } else {
        TimerGETD.stop();
    }
}

bool MultiFrm::outputWaiting() const {
    return outputWaiting_;
}

void MultiFrm::closeOutputDialog() {
    // The wait ends with the panel: the dialog's unload that follows runs nothing.
    outputWaiting_ = false;
    if (outPutFrm_)
        outPutFrm_->close();
}

bool MultiFrm::showsLiveView() const {
    if (!window_)
        return false;
    return window_->CmbTable->currentIndex() <= 0 && !window_->button(16)->isEnabled();
}

OutPutFrm* MultiFrm::outputDialog() const {
    return outPutFrm_;
}
