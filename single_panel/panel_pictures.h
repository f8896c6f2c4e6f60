#pragma once

#include "single_panel/main_frm_state.h"

#include <QImage>

namespace single_panel {

// The pictures of the image list ImageList1 that the output switch and the lock picture show:
// 5 output on, 6 output off, 7 and 8 the same under the pointer, 9 remote mode entered (locked),
// 10 unlocked. Drawn here once, on first use; any other item gives a null image.
QImage panelPicture(PictureItem item);

} // namespace single_panel
