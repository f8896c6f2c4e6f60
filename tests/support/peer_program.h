#pragma once

// Another program in a process of its own, driven line by line through pipes: the database peer
// (support/database_peer) or a test's own helper. A command is written at once with a plain
// write, so it can be sent even from code that runs while the test's thread is blocked inside
// the database (a busy wait that reads the clock).

#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <chrono>

namespace test_support {

class PeerProgram {
public:
    // Starts `program` with `arguments`; its standard error goes to the test's.
    PeerProgram(const QString& program, const QStringList& arguments);
    // Ends its input and waits for it to end.
    ~PeerProgram();
    PeerProgram(const PeerProgram&) = delete;
    PeerProgram& operator=(const PeerProgram&) = delete;

    bool started() const { return pid_ > 0; }
    // Writes one command line without waiting for anything.
    void send(const QString& command);
    // The next line it writes; an empty text when none comes before the deadline or it ended.
    QString readLine(std::chrono::milliseconds deadline = std::chrono::seconds(30));
    // send() and then readLine().
    QString ask(const QString& command);
    // Ends its input and waits for it to end; its exit code, -1 when it did not end normally.
    int finish();

private:
    pid_t pid_ = -1;
    int toPeer_ = -1;
    int fromPeer_ = -1;
    QByteArray pending_; // read but not yet taken as lines
};

// The database peer on `file`, keyed with `password` (sent through its input, never its command
// line).
class DatabasePeer : public PeerProgram {
public:
    DatabasePeer(const QString& file, const QString& password);
    // "opened" when the file opened.
    QString open() { return ask(QStringLiteral("open")); }
    // "ok" when the statements ran.
    QString exec(const QString& sql) { return ask(QStringLiteral("exec ") + sql); }
    // The rows of a query, each "v1|v2|...", NULL as "<null>"; an error as its one line.
    QStringList query(const QString& sql);
};

} // namespace test_support
