#pragma once

#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/frm_main_view.h"

#include <QPointer>

namespace calibration_wizard {

// The arrow with hourglass while a procedure runs; the default pointer when it ends. Held across
// waits, so it reaches the form through a guarded pointer: a form destroyed meanwhile is left
// alone. A procedure ended by a newer one (a supply-port choice) leaves the pointer to it.
class BusyPointer {
public:
    explicit BusyPointer(FrmMain& frm) : frm_(&frm), opening_(frm.opening()) {
        if (FrmMainView* v = frm.view())
            v->setBusyCursor(true);
    }
    ~BusyPointer() {
        if (frm_ && opening_->live())
            if (FrmMainView* v = frm_->view())
                v->setBusyCursor(false);
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    QPointer<FrmMain> frm_;
    supply_session::OpeningToken opening_;
};

} // namespace calibration_wizard
