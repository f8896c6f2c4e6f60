// The thumbnail matrix.

#include "multi_panel/multi_frm.h"

void MultiFrm::LayoutThumbnails() {
    // The thumbnails keep their design layout for now.
}

void MultiFrm::ArrangeThumbnails() {
    // The matrix is not arranged yet; the arrangement's last step, the frame's default pointer
    // after the busy one of the load step, is.
    restoreFramePointer();
}
