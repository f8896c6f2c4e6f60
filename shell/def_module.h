#pragma once

// Program-wide state of VKT shared by every window. DefModule is one namespace spread over several
// shell headers: this one holds the shared variables; the text table's procedures are in
// language.h and panel_recaption.h, the conversions in def_module_conversions.h.

#include "platform/database.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <memory>

namespace DefModule {

// Whether the frame offers the Language submenu and applies the stored language at start-up.
// Fixed when the program is built; off in this build, so only the English texts are shown.
inline constexpr bool LanguageMenuOn = false;

// The control database "VKT.DB", open for the whole run, and the two recordsets every window
// shares. Users position RsSys with a find on Object before they read or edit it. The objects
// stay for the run; underneath, the database layer closes the file around file dialogs and opens
// it afresh after them or after another program took its files over, and then every recordset
// of the database reads its rows again and keeps its row (platform/database.h).
inline std::unique_ptr<platform::db::Database> Db;
inline std::unique_ptr<platform::db::Recordset> RsSys;     // table SYS, one row per setting
inline std::unique_ptr<platform::db::Recordset> RsMultiPS; // table MultiPS, one row per address

// Settings read at start-up.
inline qint16 CommPortNo = 1; // COM port of the supplies' line, 1-16
inline float ThumbnailW = 20; // width of the multi-supply panel's thumbnail plots, mm
inline float ThumbnailH = 15; // their height, mm

// The single-supply panel's supply and its latest readings, written by its poll cycle.
inline QString SupplyAddress = QStringLiteral("00"); // bus address "00" to "31"
inline QString ReadVolt = QStringLiteral("-1");      // volts as text, "-1" without a reading
inline QString ReadCurr = QStringLiteral("-1");      // amperes as text, "-1" without a reading
inline QString ReadWatt;                             // watts as text, computed from the two
inline bool CcMode = false;                          // the supply regulates constant-current

// Releases the recordsets and then the database (the frame does this when the program ends).
void closeDatabase();

} // namespace DefModule
