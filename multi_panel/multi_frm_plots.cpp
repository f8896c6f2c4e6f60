// Trend plots and readouts.

#include "multi_panel/multi_frm.h"

void MultiFrm::DrawTrendPlots() {
    // Nothing is drawn yet.
}
