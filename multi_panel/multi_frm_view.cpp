// Views and the selected address.

#include "multi_panel/multi_frm.h"

void MultiFrm::ApplyViewMode() {
    // The panels keep their places and visibility for now.
}

void MultiFrm::SelectChannel(int Index) {
    state.SelectedChannel = qint16(Index);
}
