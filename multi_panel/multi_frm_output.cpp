// The output dialog: handing the chosen action over and waiting for the dialog with TimerOI.

#include "multi_panel/multi_frm.h"

#include "multi_panel/out_put_frm.h"
#include "multi_panel/output_grid.h"
#include "shell/def_module.h"
#include "shell/mdi_frm.h"

#include <QAction>
#include <QComboBox>

void MultiFrm::OutputHandOver(int Button) {
    DefModule::OutputMode = qint16(Button);
    for (int i = 0; i < multi_panel::kSlots; ++i) {
        OutputPSRec& entry = DefModule::OutputPS[std::size_t(i)];
        const multi_panel::SupplySlot& slot = state.Supply[std::size_t(i)];
        entry.Connected = slot.Connect;
        entry.Location = slot.Location;
        entry.Description = slot.Description;
    }
    DefModule::OutputClosed = false;
    DefModule::OutputCancelled = true;
    TimerGETD.stop();
    // A dialog that is open already keeps its captions and rows; the last mode decides.
    if (!outPutFrm_)
        outPutFrm_ = new OutPutFrm(&frame_);
    outPutFrm_->show();
    outPutFrm_->raise();
    TimerOI.start();
}

void MultiFrm::TimerOI_Timer() {
    if (!DefModule::OutputCancelled) {
        TimerOI.stop();
        switch (DefModule::OutputMode) {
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
    } else if (DefModule::OutputClosed) {
        TimerOI.stop();
    }
    // Polling pauses while the dialog is open, and afterwards runs only in the live view: a
    // stored log or an opened file shown must not take in live readings.
    if (DefModule::OutputClosed && showsLiveView()) {
        if (!TimerGETD.isActive())
            TimerGETD.start();
    } else {
        TimerGETD.stop();
    }
}

bool MultiFrm::showsLiveView() const {
    if (!window_)
        return false;
    return window_->CmbTable->currentIndex() <= 0 && !window_->button(16)->isEnabled();
}

OutPutFrm* MultiFrm::outputDialog() const {
    return outPutFrm_;
}
