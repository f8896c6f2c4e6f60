/*
 * Picks a toolbar button's icon by its number, counted from 1, out of the pictures the shell
 * provides, so this code is a plain mapping and holds no image data.
 */
#include "single_panel/table_pictures.h"

#include "shell/toolbar_pictures.h"

namespace single_panel {

QIcon tablePicture(int button) {
    using shell::ToolbarPicture;
    switch (button) {
    case 1:
        return shell::toolbarPicture(ToolbarPicture::Save);
    case 2:
        return shell::toolbarPicture(ToolbarPicture::Export);
    case 3:
        return shell::toolbarPicture(ToolbarPicture::Import);
    case 4:
        return shell::toolbarPicture(ToolbarPicture::Delete);
    case 5:
        return shell::toolbarPicture(ToolbarPicture::Print);
    default:
        return {};
    }
}

} // namespace single_panel
