/*
 * Runs a child process with its standard input and output tied to two pipes and talks to it in
 * lines of text. Commands go down one pipe; what comes back up the other gathers in pending_ until
 * a newline completes a line. finish() closes the command pipe, which the child sees as the end of
 * its input, and then reaps the child. DatabasePeer lays its key, query and row lines over this
 * exchange.
 */
#include "tests/support/peer_program.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace test_support {

// On a failed pipe the members keep their -1, so started() is false, send() writes nothing and
// readLine() returns at once.
PeerProgram::PeerProgram(const QString& program, const QStringList& arguments) {
    int input[2];
    int output[2];
    // Close-on-exec keeps these descriptors out of the child, which gets only the two copies made
    // by dup2. A child holding the write end of its own input would never see that input end.
    if (::pipe2(input, O_CLOEXEC) != 0)
        return;
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        return;
    }
    // A peer that ends early must not end the test with SIGPIPE on the next command.
    ::signal(SIGPIPE, SIG_IGN);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    // Owns the bytes argv points into, so it must live until posix_spawn has returned.
    std::vector<QByteArray> texts{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    toPeer_ = input[1];
    fromPeer_ = output[0];
}

PeerProgram::~PeerProgram() {
    finish();
    if (fromPeer_ >= 0)
        ::close(fromPeer_);
}

void PeerProgram::send(const QString& command) {
    const QByteArray line = command.toUtf8() + '\n';
    qsizetype written = 0;
    while (toPeer_ >= 0 && written < line.size()) {
        const ssize_t n =
            ::write(toPeer_, line.constData() + written, size_t(line.size() - written));
        // A peer that has gone gives EPIPE here; the rest of the line is dropped and the caller
        // learns of it by the missing answer.
        if (n <= 0)
            return;
        written += n;
    }
}

// One read may bring several lines: "row 1\nend\n" gives "row 1" now, and "end" at the next call
// without touching the pipe.
QString PeerProgram::readLine(std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (true) {
        const qsizetype newline = pending_.indexOf('\n');
        if (newline >= 0) {
            const QString line = QString::fromUtf8(pending_.left(newline));
            pending_.remove(0, newline + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (fromPeer_ < 0 || left.count() <= 0)
            return {};
        pollfd wanted{fromPeer_, POLLIN, 0};
        if (::poll(&wanted, 1, int(left.count())) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(fromPeer_, buffer, sizeof buffer);
        // Zero is the end of the peer's output; text without its newline stays in pending_ and is
        // not returned.
        if (n <= 0)
            return {};
        pending_.append(buffer, n);
    }
}

QString PeerProgram::ask(const QString& command) {
    send(command);
    return readLine();
}

// The input is closed before the wait, since a peer that reads until its input ends would
// otherwise never exit. A second call finds pid_ reset and returns -1.
int PeerProgram::finish() {
    if (toPeer_ >= 0) {
        ::close(toPeer_);
        toPeer_ = -1;
    }
    if (pid_ <= 0)
        return -1;
    int status = 0;
    const pid_t ended = ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

DatabasePeer::DatabasePeer(const QString& file, const QString& password)
    : PeerProgram(QStringLiteral(DATABASE_PEER_PROGRAM), {file}) {
    // The answer is taken here so that the next ask() reads its own answer and not this one.
    ask(QStringLiteral("key ") + password);
}

// "row 1|a" is kept as "1|a", and "end" completes the result. Another non-empty line counts as the
// error and ends the reading; silence adds a marker after the rows already read.
QStringList DatabasePeer::query(const QString& sql) {
    send(QStringLiteral("query ") + sql);
    QStringList rows;
    for (QString line = readLine(); !line.isEmpty(); line = readLine()) {
        if (line == QLatin1String("end"))
            return rows;
        if (!line.startsWith(QLatin1String("row "))) {
            rows << line;
            return rows;
        }
        rows << line.mid(4);
    }
    rows << QStringLiteral("<no answer>");
    return rows;
}

} // namespace test_support
