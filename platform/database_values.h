#pragma once

#include "platform/database.h"

#include <optional>

struct sqlite3_stmt;

// How field values are declared, converted, bound and read; used by Database and Recordset.
namespace platform::db::detail {

struct Column {
    QString name;                  // as the recordset shows it
    QString origin;                // the table column it is written to (writable recordsets)
    std::optional<FieldType> type; // none: a column of no known type, kept as it comes
    int size = 0;                  // Text: the most characters, 0 for no limit
};

// The column type written into the file for a field ("TEXT(20)", "SMALLINT", ...).
QString declaredType(const FieldDef& field);
// Reads a declared column type back; unknown types give no type.
Column columnFromDeclared(const QString& name, const QString& declared);
FieldDef fieldDef(const Column& column);

// Converts value to what the column holds. Returns an empty text on success, otherwise the
// message fit for a user (it names the field, not the value).
QString convert(const Column& column, const QVariant& value, QVariant* out);
// Whether a stored value equals a value converted for the same column (Text without regard to
// ASCII case, Null equal to Null).
bool sameValue(const QVariant& stored, const QVariant& wanted);

// Binds value as parameter index (1-based); returns the SQLite result code.
int bindValue(sqlite3_stmt* statement, int index, const QVariant& value);
QVariant readValue(sqlite3_stmt* statement, int index, const Column& column);

} // namespace platform::db::detail
