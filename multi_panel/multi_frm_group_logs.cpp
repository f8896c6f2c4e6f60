// Group logs in the database and in files, and the output dialog that chooses what they cover.

#include "multi_panel/multi_frm.h"

void MultiFrm::FillGroupLogList() {
    // No group log is listed yet.
}

void MultiFrm::DeleteGroupLog() {
    // Nothing is deleted yet.
}

void MultiFrm::OpenLogXls() {
    // No file is opened yet.
}

void MultiFrm::OutputHandOver(int Button) {
    // The output dialog does not exist yet: the action asked for is dropped.
    Q_UNUSED(Button);
}

void MultiFrm::TimerOI_Timer() {
    // The timer is never started yet.
}
