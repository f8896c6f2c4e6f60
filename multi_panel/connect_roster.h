#pragma once

#include "multi_panel/connect_grid.h"
#include "multi_panel/supply_slot.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <optional>

namespace platform::db {
class Recordset;
struct Error;
} // namespace platform::db

// What the connect set-up grid reads from and writes to the roster MultiPS, through the shared
// recordset. A row is found by its address as a bound value, never by criterion text.
namespace multi_panel {

// Fills the grid from the roster: the heading row from `headings`, then one row per record in
// the recordset's order (address, location, connect mark, visible mark, description; Null texts
// give empty cells). Every row is repainted from its marks.
void fillConnectGrid(ConnectGrid& grid, platform::db::Recordset& roster,
                     const QStringList& headings);

// Writes an edited location (column 1) or description (column 4) into the record of `address`:
// empty text as Null, other text when the field is Null or holds another text. False with the
// error when the record could not be written; a row without a record, another column or an
// unchanged text writes nothing and gives true.
bool storeEditedText(platform::db::Recordset& roster, const QString& address, int col,
                     const QString& text, platform::db::Error* error);

// Writes the connect and visible marks of every data row into its record; rows without a record
// are skipped. False with the last error when a record could not be written; a failure that
// another program sharing the database caused ends the writing at once.
bool storeConnectMarks(const ConnectGrid& grid, platform::db::Recordset& roster,
                       platform::db::Error* error);

// The roster's flags back into the slots, record i into slot i for the first 32 records:
// Description (Null as empty), Connect and Visible (Null as not set). A slot that is not
// connected gets its history ended (its newest sample -2); older samples stay.
struct RosterFlags {
    qint16 connected = 0;
    qint16 visible = 0;
    std::optional<int> firstVisible;     // the slot selected, when one is visible
    std::array<bool, kSlots> shown{};    // which thumbnails are shown
    std::array<bool, kSlots> reloaded{}; // the slots a record reached
};
RosterFlags reloadRosterFlags(platform::db::Recordset& roster,
                              std::array<SupplySlot, kSlots>& supply);

} // namespace multi_panel
