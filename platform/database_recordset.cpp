/*
 * Keeps a query's rows in memory, lets a caller walk and search them, and writes changes back when
 * the rows come from one table. setUp() prepares the query, works out whether it can be written
 * through and has load() read the rows. Moves, searches and writes then re-read single rows by row
 * id through the shared refetch statement. An edit runs in order from start() through setValue()
 * to update(), with its values held in buffer until then. Moving, searching, deleting or loading
 * drops an unfinished edit. The public Recordset methods mostly forward to this core.
 */
#include "platform/database_recordset.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QRegularExpression>

#include <algorithm>

namespace platform::db {
namespace detail {

namespace {
const QString kClosed = QStringLiteral("The database is closed.");
const QString kReadOnly =
    QStringLiteral("These rows cannot be changed: they do not come from one table.");
} // namespace

// setUp() put this pointer into conn->recordsets, so it must come out again or the connection
// would keep a dangling pointer. After detach() there is no connection left to tell.
RecordsetCore::~RecordsetCore() {
    if (conn)
        conn->recordsets.erase(this);
}

void RecordsetCore::detach() {
    // Assigning swaps the handles, so the temporary takes the old statement and finalizes it at
    // the end of this line, while the connection is still known.
    refetch = Statement();
    conn = nullptr;
}

// Compares without regard to case. When two columns share a name, the first one wins.
int RecordsetCore::columnIndex(const QString& name) const {
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

bool RecordsetCore::load(Error* error) {
    if (!conn)
        return fail(error, kClosed);
    Statement statement;
    QString message;
    if (!prepare(conn->handle(), sql, params, &statement, &message))
        return fail(error, message);
    // A writable recordset reads the row id as result column 0, so field i sits at i + 1. A
    // read-only one has no such column and field i sits at i.
    const int offset = table.isEmpty() ? 0 : 1;
    // Rows are gathered aside and swapped in only after the last step succeeds. A failure halfway
    // leaves the old rows, position and pending edit as they were.
    std::vector<Row> loaded;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        Row row;
        if (offset)
            row.id = sqlite3_column_int64(statement.get(), 0);
        for (size_t i = 0; i < columns.size(); ++i)
            row.values << detail::readValue(statement.get(), int(i) + offset, columns[i]);
        loaded.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        return fail(error, lastError(conn->handle()));
    rows = std::move(loaded);
    // With no rows, position 0 equals count(), so onRow() is false and both bof() and eof() hold.
    pos = 0;
    onDeleted = false;
    cancelEdit();
    return true;
}

void RecordsetCore::reload() {
    if (!conn)
        return;
    // The position and row id have to be taken now, because load() replaces the rows and resets
    // pos.
    const bool wasOnRow = onRow();
    const qint64 id = wasOnRow ? rows[size_t(pos)].id : 0;
    const int oldPos = pos;
    const int oldCount = count();
    Error ignored; // rows that cannot be read again stay as they were
    if (!load(&ignored))
        return;
    // A recordset that stood after its last row stays there even if rows were added: position 5 of
    // 5 becomes 8 of 8. Otherwise the old index is kept within bounds, so index 4 with 3 rows left
    // becomes 3, after the last.
    pos = oldPos >= oldCount ? count() : std::clamp(oldPos, -1, count());
    // The row id finds the same row even when others were inserted or removed ahead of it. If it
    // is no longer in the result, the index chosen above stands.
    if (wasOnRow && writable()) {
        const auto same =
            std::find_if(rows.begin(), rows.end(), [id](const Row& row) { return row.id == id; });
        if (same != rows.end())
            pos = int(same - rows.begin());
    }
}

// Does nothing for a read-only recordset or an index outside the rows, so callers can pass pos
// without checking it. The row is looked up by row id alone, so it stays in the recordset even if
// it no longer meets the query's conditions.
void RecordsetCore::refresh(int index) {
    if (!writable() || index < 0 || index >= count())
        return;
    // The statement is prepared on first use and then reused with a new row id each time. It
    // selects the fields in the order of columns with no row id in front, so field i is result
    // column i here.
    if (!refetch) {
        std::vector<int> all(columns.size());
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = int(i);
        const QString text = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                 .arg(fieldList(columns, all), quoteIdentifier(table), rowIdName);
        QString message;
        // prepare() insists on one value per parameter, so a null holds the place until the row id
        // is bound below.
        if (!prepare(conn->handle(), text, {QVariant()}, &refetch, &message))
            return;
    }
    Row& row = rows[size_t(index)];
    sqlite3_stmt* s = refetch.get();
    sqlite3_bind_int64(s, 1, row.id);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        for (size_t i = 0; i < columns.size(); ++i)
            row.values[qsizetype(i)] = detail::readValue(s, int(i), columns[i]);
        row.gone = false;
    } else if (rc == SQLITE_DONE) {
        // A deleted row keeps its place with empty values, so the indexes of the other rows do not
        // shift. Any result other than a row or the end, such as a busy database, leaves the
        // values read earlier.
        row.gone = true;
        std::fill(row.values.begin(), row.values.end(), QVariant());
    }
    // Resetting ends the read that the step began and lets the next call bind a new id, which
    // SQLite refuses on a statement still in progress.
    sqlite3_reset(s);
}

void RecordsetCore::moveTo(int index) {
    cancelEdit();
    // Positions run from -1 to count(). With 3 rows, a move to 7 lands on 3, after the last row,
    // and a move to -4 lands on -1.
    pos = std::clamp(index, -1, count());
    onDeleted = false;
    refresh(pos);
}

void RecordsetCore::cancelEdit() {
    mode = Mode::None;
    buffer.clear();
    changed.clear();
    refused.clear();
}

QVariant RecordsetCore::value(int column) const {
    if (column < 0 || column >= int(columns.size()))
        return {};
    // While a row is being added or edited, reads show the pending values rather than those of the
    // current row.
    if (mode != Mode::None)
        return buffer[column];
    return onRow() ? rows[size_t(pos)].values[column] : QVariant();
}

// Searches from the first row, wherever the recordset stands. The wanted value is converted to the
// column's type first, so the text "5" finds the number 5 in a Long column. An unknown field or a
// value that cannot be converted counts as not found.
bool RecordsetCore::findFirst(const QString& field, const QVariant& wanted) {
    cancelEdit();
    const int column = columnIndex(field);
    QVariant converted;
    if (column >= 0 && detail::convert(columns[size_t(column)], wanted, &converted).isEmpty()) {
        for (int i = 0; i < count(); ++i) {
            // Each row is read again before it is compared, so a writable recordset runs one small
            // query per row until a match.
            refresh(i);
            const Row& row = rows[size_t(i)];
            // Deleted rows hold null values, so without the gone check a search for null would
            // stop on one of them.
            if (!row.gone && detail::sameValue(row.values[column], converted)) {
                pos = i;
                onDeleted = false;
                return true;
            }
        }
    }
    // After a failed search the recordset stands after the last row, so eof() is true.
    pos = count();
    onDeleted = false;
    return false;
}

void RecordsetCore::start(Mode newMode) {
    cancelEdit();
    // Adding needs no current row, but editing does. When the conditions are not met the mode
    // stays None, and a later update() reports that there is nothing to write.
    if (!conn || (newMode == Mode::Edit && !onRow()))
        return;
    // Reading the row again first makes the edit start from what the file holds now.
    if (newMode == Mode::Edit)
        refresh(pos);
    mode = newMode;
    // A new row starts with a null in each field. The flags in changed start out false and mark
    // the fields that update() will write.
    buffer =
        newMode == Mode::Edit ? rows[size_t(pos)].values : QVariantList(qsizetype(columns.size()));
    changed.assign(columns.size(), false);
}

bool RecordsetCore::setValue(const QString& field, const QVariant& value, Error* error) {
    if (mode == Mode::None)
        return fail(error, QStringLiteral("Start a new row or an edit before setting a field."));
    const int column = columnIndex(field);
    if (column < 0)
        return fail(error, QStringLiteral("There is no field \"%1\".").arg(field));
    QVariant converted;
    const QString message = detail::convert(columns[size_t(column)], value, &converted);
    if (!message.isEmpty())
        return fail(error, message);
    // Reached only after a successful conversion, so a refused value leaves the earlier one in the
    // buffer.
    buffer[column] = converted;
    changed[size_t(column)] = true;
    return true;
}

// For the setter that has no way to report an error: the reason is kept and update() returns it
// later.
void RecordsetCore::setValueOrRemember(const QString& field, const QVariant& value) {
    Error error;
    const bool taken = setValue(field, value, &error);
    // With no row being added or edited there is nothing to hold back, so the refusal is not
    // remembered.
    if (mode == Mode::None)
        return;
    // Field names match without regard to case, so "Name" and "NAME" must share one entry. The old
    // entry is removed first, which lets a later valid value clear an earlier refusal.
    const QString key = field.toLower();
    std::erase_if(refused, [&](const auto& entry) { return entry.first == key; });
    if (!taken)
        refused.emplace_back(key, error.message);
}

// Writes the pending row. Only success reaches the cancelEdit() at the end, so a failure here does
// not itself discard the buffer and the caller can correct a value and try again.
bool RecordsetCore::update(Error* error) {
    if (mode == Mode::None)
        return fail(error, QStringLiteral("There is no new or edited row to write."));
    if (!conn)
        return fail(error, kClosed);
    if (table.isEmpty())
        return fail(error, kReadOnly);
    if (!refused.empty())
        return fail(error, refused.front().second);
    // Only fields that were set go into the statement. The others take the table's defaults in a
    // new row, and in an edited row they keep what the file holds.
    std::vector<int> which;
    QVariantList values;
    for (size_t i = 0; i < changed.size(); ++i) {
        if (changed[i]) {
            which.push_back(int(i));
            values << buffer[qsizetype(i)];
        }
    }
    if (mode == Mode::Add) {
        const QString context =
            QStringLiteral("The row cannot be added to the table \"%1\"").arg(table);
        // SQL has no form for an empty column list, so a row with no field set needs DEFAULT
        // VALUES. With a and b set, the text ends in ("a", "b") VALUES (?, ?).
        const QString text =
            which.empty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table))
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoteIdentifier(table), fieldList(columns, which),
                           placeholders(values.size()));
        qint64 id = 0;
        const bool written = conn->write(
            context,
            [&] {
                QString message;
                if (run(conn->handle(), text, values, &message) < 0)
                    return fail(error, context + QStringLiteral(": ") + message);
                // Taken right after the insert, before another insert on this connection can
                // replace it.
                id = sqlite3_last_insert_rowid(conn->handle());
                return true;
            },
            error);
        if (!written)
            return false;
        // This must be worked out before the new row raises count(). A recordset standing after
        // its last row stays there: position 3 of 3 becomes 4 of 4.
        const bool afterLast = pos >= count();
        // The new row goes to the end, whatever order the query asks for. The refresh then fills
        // in defaults and other values set by the database.
        rows.push_back({id, buffer, false});
        refresh(count() - 1);
        if (afterLast)
            pos = count();
    } else {
        // The refresh in start() may have found that the row no longer exists.
        if (!onRow() || rows[size_t(pos)].gone)
            return fail(error, QStringLiteral("The row has been deleted."));
        if (!which.empty()) {
            const QString context =
                QStringLiteral("The row of the table \"%1\" cannot be changed").arg(table);
            QStringList sets;
            for (int i : which)
                sets << quoteIdentifier(columns[size_t(i)].origin) + QStringLiteral(" = ?");
            // The row id comes last because its placeholder in the WHERE clause follows those of
            // the SET list.
            values << qlonglong(rows[size_t(pos)].id);
            const QString text =
                QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                    .arg(quoteIdentifier(table), sets.join(QLatin1String(", ")), rowIdName);
            int n = 0;
            const bool written = conn->write(
                context,
                [&] {
                    QString message;
                    n = run(conn->handle(), text, values, &message);
                    // fail() returns false, so an error both fills in the message and makes this
                    // callback report failure to conn->write().
                    return n >= 0 || fail(error, context + QStringLiteral(": ") + message);
                },
                error);
            if (!written)
                return false;
            // SQLite counts a matched row even if its values stay the same, so zero means the row
            // vanished after the edit began. The refresh marks it as gone.
            if (n == 0) {
                refresh(pos);
                return fail(error, QStringLiteral("The row has been deleted."));
            }
        }
        refresh(pos);
    }
    cancelEdit();
    return true;
}

// Deletes the current row after dropping any pending edit. The statement finds the row by its id,
// not by its field values.
bool RecordsetCore::remove(Error* error) {
    cancelEdit();
    if (!conn)
        return fail(error, kClosed);
    if (table.isEmpty())
        return fail(error, kReadOnly);
    if (!onRow())
        return fail(error, QStringLiteral("There is no current row to delete."));
    const QString context =
        QStringLiteral("The row of the table \"%1\" cannot be deleted").arg(table);
    const QString text =
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoteIdentifier(table), rowIdName);
    const qlonglong id = rows[size_t(pos)].id;
    const bool written = conn->write(
        context,
        [&] {
            QString message;
            // A count of zero is accepted too: a row that is already gone needs no deleting.
            return run(conn->handle(), text, {id}, &message) >= 0 ||
                   fail(error, context + QStringLiteral(": ") + message);
        },
        error);
    if (!written)
        return false;
    // After the erase, pos is the index of the row that followed. Deleting B from A, B, C leaves
    // A, C with pos 1. onDeleted keeps C from passing as the current row until a move, so value()
    // gives null meanwhile.
    rows.erase(rows.begin() + pos);
    onDeleted = true;
    return true;
}

// A column named like one of SQLite's row id aliases hides that alias, so the first name not used
// by a column is taken. If the table uses all three, the result is empty and setUp() leaves the
// recordset read-only.
QString rowIdName(sqlite3* db, const QString& table) {
    QStringList columnNames;
    Statement statement;
    QString message;
    if (prepare(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)), {},
                &statement, &message)) {
        // Column 1 of table_info is the column's name.
        while (sqlite3_step(statement.get()) == SQLITE_ROW) {
            columnNames << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 1)));
        }
    }
    for (const char* name : {"rowid", "_rowid_", "oid"}) {
        if (!columnNames.contains(QLatin1String(name), Qt::CaseInsensitive))
            return QLatin1String(name);
    }
    return {};
}

// Prepares the query once to learn its columns and, if they qualify, a second time with the row id
// in front. rs.table is set only when that second form works, and a non-empty table is what makes
// the recordset writable.
bool setUp(RecordsetCore& rs, Connection& conn, const QString& sql, const QVariantList& params,
           const QString& context, Error* error) {
    Statement statement;
    QString message;
    if (!prepare(conn.handle(), sql, params, &statement, &message))
        return fail(error, context + QStringLiteral(": ") + message);
    sqlite3_stmt* s = statement.get();
    const int n = sqlite3_column_count(s);
    // A statement such as a plain INSERT or CREATE has no result columns.
    if (n == 0)
        return fail(error, context + QStringLiteral(": the statement returns no rows."));
    std::vector<Column> columns;
    QString table;
    bool oneTable = true;
    for (int i = 0; i < n; ++i) {
        Column column =
            detail::columnFromDeclared(QString::fromUtf8(sqlite3_column_name(s, i)),
                                       QString::fromUtf8(sqlite3_column_decltype(s, i)));
        const char* tableName = sqlite3_column_table_name(s, i);
        const char* origin = sqlite3_column_origin_name(s, i);
        const char* database = sqlite3_column_database_name(s, i);
        // An expression such as a + 1 has no table or origin name. One such column, or one from an
        // attached or temporary database, makes the whole recordset read-only.
        if (!tableName || !origin || qstrcmp(database, "main") != 0) {
            oneTable = false;
        } else {
            if (i == 0)
                table = QString::fromUtf8(tableName);
            oneTable = oneTable && table == QString::fromUtf8(tableName);
            column.origin = QString::fromUtf8(origin);
        }
        // If two result columns show the same table column, a write could name it twice with
        // different values, so such a query is read-only.
        for (const Column& earlier : columns)
            oneTable = oneTable && earlier.origin.compare(column.origin, Qt::CaseInsensitive) != 0;
        columns.push_back(column);
    }
    rs.sql = sql;
    rs.params = params;
    rs.columns = std::move(columns);
    if (oneTable) {
        // Only text that begins with the word SELECT is rewritten. A query that starts with WITH
        // or a comment can still be read but not written.
        static const QRegularExpression kSelect(QStringLiteral(R"(^\s*select\b)"),
                                                QRegularExpression::CaseInsensitiveOption);
        const QString alias = rowIdName(conn.handle(), table);
        const auto match = kSelect.match(sql);
        Statement withId;
        if (match.hasMatch() && !alias.isEmpty()) {
            // "SELECT name FROM t" becomes "SELECT rowid, name FROM t". With "SELECT DISTINCT
            // name" the result is not valid SQL, so the prepare below fails and the original text
            // is kept.
            const QString rewritten = sql.left(match.capturedEnd()) + u' ' + alias +
                                      QStringLiteral(", ") + sql.mid(match.capturedEnd());
            // The rewritten query must compile, add exactly one column and take that column from
            // the same table. A table made WITHOUT ROWID fails here and stays read-only.
            if (prepare(conn.handle(), rewritten, params, &withId, &message) &&
                sqlite3_column_count(withId.get()) == n + 1 &&
                qstrcmp(sqlite3_column_table_name(withId.get(), 0), table.toUtf8().constData()) ==
                    0) {
                rs.sql = rewritten;
                rs.table = table;
                rs.rowIdName = alias;
            }
        }
    }
    rs.conn = &conn;
    // Registered before loading. If load() fails, the destructor still removes the entry.
    conn.recordsets.insert(&rs);
    return rs.load(error);
}

} // namespace detail

Recordset::Recordset() : d(std::make_unique<Impl>()) {}
Recordset::~Recordset() = default;

int Recordset::recordCount() const {
    return d->count();
}

// An empty recordset is at both ends at once, so a loop that runs until eof() ends immediately.
bool Recordset::bof() const {
    return d->count() == 0 || d->pos < 0;
}

bool Recordset::eof() const {
    return d->count() == 0 || d->pos >= d->count();
}

void Recordset::moveFirst() {
    d->moveTo(0);
}

void Recordset::moveLast() {
    d->moveTo(d->count() - 1);
}

void Recordset::moveNext() {
    // After a deletion pos already points at the next row, and adding one would skip it.
    d->moveTo(d->onDeleted ? d->pos : d->pos + 1);
}

void Recordset::movePrevious() {
    d->moveTo(d->pos - 1);
}

// Rows count from 0, and a number outside the rows stops just before the first or just after the
// last.
void Recordset::move(int row) {
    d->moveTo(row);
}

// The row id read in front of the fields is not among the columns, so it does not appear here.
QStringList Recordset::fieldNames() const {
    QStringList names;
    for (const detail::Column& column : d->columns)
        names << column.name;
    return names;
}

QVariant Recordset::value(const QString& field) const {
    return d->value(d->columnIndex(field));
}

QVariant Recordset::value(int column) const {
    return d->value(column);
}

bool Recordset::findFirst(const QString& field, const QVariant& value) {
    return d->findFirst(field, value);
}

void Recordset::addNew() {
    d->start(detail::RecordsetCore::Mode::Add);
}

void Recordset::edit() {
    d->start(detail::RecordsetCore::Mode::Edit);
}

void Recordset::setValue(const QString& field, const QVariant& value) {
    d->setValueOrRemember(field, value);
}

bool Recordset::setValue(const QString& field, const QVariant& value, Error* error) {
    return d->setValue(field, value, error);
}

bool Recordset::update(Error* error) {
    return d->update(error);
}

void Recordset::cancelUpdate() {
    d->cancelEdit();
}

bool Recordset::remove(Error* error) {
    return d->remove(error);
}

bool Recordset::requery(Error* error) {
    // The single-row statement is dropped and will be prepared again when next needed. If the load
    // fails, the rows read earlier remain.
    d->refetch = detail::Statement();
    return d->load(error);
}

bool Recordset::updatable() const {
    return d->writable();
}

} // namespace platform::db
