#pragma once

#include "platform/database_connection.h"
#include "platform/database_sql.h"

struct sqlite3;

namespace platform::db {
namespace detail {

// The state and behaviour of a Recordset.
struct RecordsetCore {
    enum class Mode { None, Add, Edit };
    struct Row {
        qint64 id = 0; // row id in the table (writable recordsets)
        QVariantList values;
        bool gone = false; // deleted by someone else since the recordset opened
    };

    Connection* conn = nullptr;
    QString sql; // gives the rows; with the row id first when writable
    QVariantList params;
    QString table;     // where changes go; empty for a read-only recordset
    QString rowIdName; // how the table's row id is named in SQL
    std::vector<Column> columns;
    std::vector<Row> rows;
    int pos = 0;            // -1 before the first row, rows.size() after the last
    bool onDeleted = false; // the current row was deleted; pos is the row that followed it
    Mode mode = Mode::None;
    QVariantList buffer;
    std::vector<bool> changed;
    // Fields whose last value setValue() could not take, with the reason; update() refuses the
    // row while there is one.
    std::vector<std::pair<QString, QString>> refused;
    Statement refetch;

    ~RecordsetCore();
    // The database is closing: let go of it, keeping the rows already read.
    void detach();

    int count() const { return int(rows.size()); }
    bool onRow() const { return !onDeleted && pos >= 0 && pos < count(); }
    bool writable() const { return conn && !table.isEmpty(); }

    int columnIndex(const QString& name) const; // -1 when there is none

    bool load(Error* error); // runs sql again and stands on the first row
    // The database was opened afresh: runs sql again and stands on the same row (by its row id
    // where there is one), or where it stood; an unfinished addNew() or edit() is dropped.
    void reload();
    // Reads a row again from the file, so that it shows what others have written since.
    void refresh(int index);
    void moveTo(int index);
    void cancelEdit();
    QVariant value(int column) const;
    bool findFirst(const QString& field, const QVariant& wanted);
    void start(Mode newMode);
    bool setValue(const QString& field, const QVariant& value, Error* error);
    void setValueOrRemember(const QString& field, const QVariant& value);
    bool update(Error* error);
    bool remove(Error* error);
};

// The name under which SQL reaches the row id of a table: "rowid" unless a column is so named.
QString rowIdName(sqlite3* db, const QString& table);
// Opens rs over sql. When every column comes from one table, the row id is read in front of
// them, so that the rows can be written back. context starts the error message.
bool setUp(RecordsetCore& rs, Connection& conn, const QString& sql, const QVariantList& params,
           const QString& context, Error* error);

} // namespace detail

struct Recordset::Impl : detail::RecordsetCore {};

} // namespace platform::db
