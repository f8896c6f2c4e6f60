#pragma once

// The control database of one run of VKT and the settings read from it at start-up. The frame
// (MDIFrm) owns the object for the whole run and every window reaches it through the frame: the
// panels keep a reference from their construction, the COM-port dialog gets one when it opens.

#include "platform/database.h"

#include <QtGlobal>

#include <memory>

namespace shell {

struct ControlData {
    ControlData() = default;
    ControlData(const ControlData&) = delete;
    ControlData& operator=(const ControlData&) = delete;
    ~ControlData() { close(); }

    // "VKT.DB", open for the whole run, and the two recordsets every window shares. Users
    // position RsSys with a find on Object before they read or edit it. The objects stay for the
    // run; underneath, the database layer closes the file around file dialogs and opens it afresh
    // after them or after another program took its files over, and then every recordset of the
    // database reads its rows again and keeps its row (platform/database.h).
    std::unique_ptr<platform::db::Database> Db;
    std::unique_ptr<platform::db::Recordset> RsSys;     // table SYS, one row per setting
    std::unique_ptr<platform::db::Recordset> RsMultiPS; // table MultiPS, one row per address

    // Settings read at start-up; the COM-port dialog and the multi-supply panel change them.
    qint16 CommPortNo = 1; // COM port of the supplies' line, 1-16
    float ThumbnailW = 20; // width of the multi-supply panel's thumbnail plots, mm
    float ThumbnailH = 15; // their height, mm

    // Releases the recordsets and then the database (the frame does this when the program ends).
    void close() {
        // The recordsets read through the database, so they go first.
        RsSys.reset();
        RsMultiPS.reset();
        Db.reset();
    }
};

} // namespace shell
