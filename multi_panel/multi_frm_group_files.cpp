// Group-log files and printed group logs.

#include "multi_panel/multi_frm.h"

void MultiFrm::ExportGroupLogXls() {
    // No file is written yet.
}

void MultiFrm::OpenLogXls() {
    // No file is opened yet.
}

void MultiFrm::PrintGroupLog() {
    // Nothing is printed yet.
}
