#pragma once

#include "platform/database.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace single_panel {

// The two free-text fields of the supply at the chosen address, kept in its roster row of
// MultiPS: every key released in a box writes the box's text into the row at once.

inline const QString kLocationField = QStringLiteral("Location");
inline const QString kDescriptionField = QStringLiteral("Description");

// The text cut to the field's size (a size of 0 or less cuts nothing).
QString cutToFieldSize(const QString& text, int size);
// The value a box stores: its text, or Null when it is empty.
QVariant storedValueOf(const QString& boxText);

struct IdentityWrite {
    bool cut = false; // the box held more characters than the field takes
    QString stored;   // the field as read back after the write, empty for Null
    // Why the write failed, when another program sharing the database caused it: the window
    // shows that one, and passes other failures over.
    platform::db::Error shared;
};

// Writes a box's text into the field of the roster row whose AddressID is `address`: cut to the
// field's size from the table's definition, Null for the empty text, then read back. nullopt when
// the roster has no row for the address. A failed write leaves the row as it was, and the read
// back gives the old value.
std::optional<IdentityWrite> writeIdentityField(platform::db::Database& db,
                                                platform::db::Recordset& roster,
                                                const QString& address, const QString& field,
                                                const QString& boxText);

} // namespace single_panel
