#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace platform::db {

enum class FieldType {
    Text, // up to size characters
    Boolean,
    Integer, // 16-bit signed
    Long,    // 32-bit signed
    Single,  // single-precision float
    Date,
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // Text only: the most characters the field holds; 0 means no limit
};

// A failure with a message fit to show a user: it names the file or table, never a password.
struct Error {
    enum class Kind {
        Other,
        // Another program held the file for longer than the busy time-out: nothing was written.
        Busy,
        // Another program took over the files this connection wrote (it thought itself alone):
        // what was written since may be lost, and this change was not saved. The database has
        // been opened afresh.
        FilesReplaced,
        // The database could not be opened again (after a file dialog, or after another program
        // took over its files), or the file now under its name is not this database: empty,
        // under another password, or lacking a table the database held. Nothing was written to
        // that file and this change was not saved; each later write looks again.
        FileLost,
    };
    QString message;
    Kind kind = Kind::Other;
    // A failure the operator must hear of even where other database errors pass silently.
    bool fromSharing() const { return kind != Kind::Other; }
    // A write without context of its own (a transaction's beginning or end) that failed this way
    // says in a whole sentence which file and that the change was not saved: shown as it stands,
    // not after a caller's words.
    bool toldWhole() const { return kind == Kind::FilesReplaced || kind == Kind::FileLost; }
    // The message of such a write (a transaction that could not begin or end) for what it was to
    // do ("The table \"P_Run1\" cannot be saved"): that and the reason, or the message as it
    // stands when it is told whole.
    QString after(const QString& what) const {
        return toldWhole() ? message : what + QStringLiteral(": ") + message;
    }
};

class Recordset;

// The text of a stored value; an empty text for Null.
inline QString textOf(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

// An identifier for SQL text: in double quotes, embedded double quotes doubled.
QString quoteIdentifier(const QString& name);

// A password-protected database file (SQLCipher; the password is given with sqlite3_key, never
// pasted into SQL text). Identifiers are always quoted and values always bound.
//
// Other programs may use the file at the same time. A write that finds it held by one waits up
// to five seconds, then fails as Error::Kind::Busy with nothing written. Explicit transactions
// take the write lock when they begin, so they never fail half-way for that reason. Before and
// after each write transaction the connection checks that the database file and its log are
// still the ones in the folder, and the file not emptied or written over in place; when another
// program has taken them over (see ClosedForFileDialog) the connection is opened afresh, its
// recordsets read their rows again, and the write fails as Error::Kind::FilesReplaced. A file
// opened afresh must still be this database: one that is not (empty, under another password,
// lacking one of its tables), or none at all, is not opened, nothing is written into it or made
// beside it, and writes fail as Error::Kind::FileLost until the database is back.
//
// Each field keeps its declared type in the file (TEXT(n), BOOLEAN, SMALLINT, INTEGER, REAL,
// DATE), and values are converted to it on the way in and out: Text as QString (at most n
// characters), Boolean as bool, Integer (16-bit) and Long (32-bit) as int, Single as float, Date
// as ISO text in the file and QDate, QTime or QDateTime in the program (date only, time only, or
// both). Null stays Null (a null QVariant). Text fields compare without regard to the case of
// ASCII letters, in SQL and in Recordset::findFirst alike.
class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file, or creates it when create is true and the file does not exist.
    // A wrong password or a damaged file gives nullptr and error.
    static std::unique_ptr<Database> open(const QString& path, const QString& password, bool create,
                                          Error* error);

    QString path() const;
    // Whether the file under the database's name can be used: it is open, or opens again as this
    // database. When not, false with the failure every write gives then (Error::Kind::FileLost),
    // for a procedure that reads before it writes: the reads find nothing there.
    bool available(Error* error) const;
    QStringList tableNames() const; // in order of creation
    // Table names compare as the database compares them: without regard to ASCII letter case.
    bool hasTable(const QString& name) const;
    // A column of a type this class does not write reads as Text without a size.
    std::vector<FieldDef> fields(const QString& table) const;

    // Creates the table and inserts the seed rows (values in field order) in one transaction: on
    // failure nothing of it stays.
    bool createTable(const QString& name, const std::vector<FieldDef>& fields,
                     const std::vector<QVariantList>& seedRows, Error* error);
    bool dropTable(const QString& name, Error* error);

    // Runs one statement with bound parameters (?); returns the number of rows changed or -1.
    // Text holding more than one statement is refused.
    int execute(const QString& sql, const QVariantList& params, Error* error);

    // begin() takes the write lock at once (waiting as every write does), so that a transaction
    // does not find the file taken by another program half-way.
    bool begin(Error* error);
    bool commit(Error* error);
    bool rollback();

    // A recordset over a whole table (in rowid order) or over a query with bound parameters. A
    // query whose columns all come from one table ("SELECT * FROM SYS WHERE ...") can be
    // changed like a table; any other query is read-only. A recordset that outlives its database
    // keeps the rows it has read and refuses changes.
    std::unique_ptr<Recordset> openTable(const QString& table, Error* error);
    std::unique_ptr<Recordset> openQuery(const QString& sql, const QVariantList& params,
                                         Error* error);

    // The handle as it is now: it changes when the database is opened again.
    sqlite3* handle() const;

private:
    Database();
    struct Impl;
    std::unique_ptr<Impl> d;
    friend class Recordset;
};

// On Linux, closing any descriptor of a file ends every lock the process holds on it, and a file
// dialog opens and closes each file of the folder it lists. A connection whose locks are gone
// looks closed to other programs: the next one to close the database copies the log into the
// file and deletes the log and its index, while this connection goes on writing into the
// deleted log, and when it closes it copies its stale view over what the others wrote.
//
// So while a ClosedForFileDialog lives, every database of the process is closed (one in the
// middle of a transaction stays open). A database used meanwhile opens again on its own. When
// the last one ends, each database opens afresh with new locks and its recordsets read their rows
// again; the Database and Recordset objects stay the same.
class ClosedForFileDialog {
public:
    ClosedForFileDialog();
    ~ClosedForFileDialog();
    ClosedForFileDialog(const ClosedForFileDialog&) = delete;
    ClosedForFileDialog& operator=(const ClosedForFileDialog&) = delete;
};

// The path of the open database whose file, log, index or journal `path` names (the same file
// under any name), so that no import or export ever takes one as its own file.
std::optional<QString> databaseOwning(const QString& path);

// Rows of a table or query held in memory with a current position, as the forms use them: move,
// find the first row with a field value, add, edit, update, delete. A table recordset writes
// through to the database with bound parameters; field values of a Text field longer than its
// size are refused by update() with an error, not stored.
//
// The row set is fixed when the recordset opens (or at requery()), but each row is read again
// from the file when it becomes current, so changes made through other recordsets or execute()
// show. As the forms expect: a move discards an unfinished addNew() or edit(); after
// update() of a new row the current row is the one that was current before addNew(); a deleted
// row stays current (reading Null) until the next move, and moveNext() then goes to the row that
// followed it.
class Recordset {
public:
    ~Recordset();
    int recordCount() const;
    bool bof() const;
    bool eof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void move(int row); // absolute position, 0-based

    QStringList fieldNames() const;
    QVariant value(const QString& field) const; // null QVariant for Null; invalid name too
    QVariant value(int column) const;

    // Moves to the first row whose field equals value; false (and eof) when none.
    bool findFirst(const QString& field, const QVariant& value);

    void addNew(); // starts a new row in the edit buffer
    void edit();   // starts editing the current row
    // Sets a field of the edit buffer. A value the field cannot take (Text too long, a number out
    // of range, not a number or date) makes update() fail with its error, unless the field is
    // set again to a value it takes.
    void setValue(const QString& field, const QVariant& value);
    // The same, but a value the field cannot take is refused at once: false with the error, and
    // the field keeps what it held.
    bool setValue(const QString& field, const QVariant& value, Error* error);
    bool update(Error* error); // writes the edit buffer
    void cancelUpdate();
    bool remove(Error* error); // deletes the current row
    bool requery(Error* error);
    bool updatable() const;

private:
    friend class Database;
    Recordset();
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform::db
