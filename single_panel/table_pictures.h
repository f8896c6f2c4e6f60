#pragma once

#include <QIcon>

namespace single_panel {

// The pictures of the table toolbar Toolbar2 (shell/toolbar_pictures.h): 1 save (a disk), 2 export
// (a sheet with an arrow out), 3 import (a sheet with an arrow in), 4 delete (a red cross), 5 print
// (a printer). Any other button gives a null icon.
QIcon tablePicture(int button);

} // namespace single_panel
