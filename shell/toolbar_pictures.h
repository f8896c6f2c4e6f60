#pragma once

#include <QIcon>

// The pictures of both panels' toolbar buttons, drawn here in one style: dark outlines, plain
// fills, a coloured accent.
namespace shell {

enum class ToolbarPicture {
    Save,           // a disk
    Export,         // a sheet with an arrow out
    Import,         // a sheet with an arrow in
    Delete,         // a red cross
    Print,          // a printer
    Digital,        // a seven-segment readout
    Log,            // a trend line over axes
    DigitalAndLog,  // a readout above a trend line
    SingleView,     // one large window
    MultiView,      // four small windows
    ConnectSetup,   // a list of addresses with ticks
    ThumbnailSetup, // a window with a corner to drag
    CloseFile,      // a sheet with a red cross
};

QIcon toolbarPicture(ToolbarPicture picture);

} // namespace shell
