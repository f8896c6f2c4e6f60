#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

// COM port n (1-16) is the device named by the environment variable COM<n> when set, else
// /dev/ttyS<n-1>. Any other number gives no path and, when error is given, a message saying why.
std::optional<QString> comDevicePath(int comNumber, QString* error = nullptr);

// Line settings of a port: always 8 data bits, no parity, no flow control, raw bytes.
struct LineSettings {
    int baud = 9600;
    int stopBits = 1;             // 1 for the supplies, 2 for the multimeter
    int receiveBufferSize = 1024; // a read never takes more than this many characters
    int sendBufferSize = 512;
    // The character every reply of the device ends with, when it has one. A reply taken whole
    // up to it leaves the line quiet; of a reply cut short (by the awaited count, the time-out
    // or the abandoning of its exchange) the line reads the rest up to it before the next frame
    // goes out. Without one, only the quiet time separates a reply from the next.
    std::optional<char> replyEnd = std::nullopt;
};

// One serial line, owned by one object that carries out one exchange at a time. All waits are
// coroutines on the GUI thread; events keep running while they wait.
class SerialLine : public QObject {
    Q_OBJECT
public:
    explicit SerialLine(LineSettings settings = {}, QObject* parent = nullptr);
    ~SerialLine() override;

    // The device the line opens; set by COM number (false and a message for a number outside
    // 1-16) or directly by path. Changing it closes an open port; nothing of a reply on the old
    // device is awaited on the new one.
    bool setComNumber(int comNumber, QString* error = nullptr);
    void setDevicePath(const QString& path);
    QString devicePath() const;

    // Plain port operations. open() returns false (and leaves the line closed) when the device
    // cannot be opened; it never throws. close() is done at once; the rest of a reply still on
    // its way is then read before the first frame of a reopening of the same device, as if the
    // port had stayed open (another device opens free of it).
    bool open();
    void close();
    bool isOpen() const;
    int waitingCount() const; // characters waiting in the receive buffer
    void clearBuffers();      // empties receive then send buffer
    bool write(const QByteArray& data);
    QByteArray readAll(); // every waiting character, at most receiveBufferSize

    struct ExchangeOptions {
        bool closeAfter = false; // close the port once the caller has its reply and the
                                 // reply's tail is in (from the event loop), unless
                                 // another exchange has taken the line meanwhile
        // Looked at before anything touches the port and at every wake-up of the wait; when it
        // returns true the exchange ends at once with an empty reply, reading nothing.
        std::function<bool()> abandoned;
    };

    // The awaited exchange: waits for the line's turn, opens the port if needed, reads the rest
    // of an earlier reply that was cut short (its tail, see kMaxTail) up to its end character,
    // clears both buffers, waits for what is left of the quiet time (quietLeft(), at most
    // kMaxDrain) so that a late reply or a second answer is dropped too, writes the frame, then
    // waits until awaitedCount characters have arrived or the time-out has passed, and returns
    // whatever arrived. The end character never ends the wait early. A reply that came without
    // its end character leaves its tail to be read before the next frame, whether the awaited
    // count, the time-out or the abandoning cut it; the caller has its reply at once, only the
    // next write waits. An exchange abandoned after its frame went out and before any of its
    // reply came leaves that reply awaited until its time-out: the next frame goes out (and a
    // close when settled is done) once the reply has ended as a tail does, or the time-out has
    // passed with nothing come. A port that cannot be opened yields an empty reply after the
    // time-out.
    QCoro::Task<QByteArray> exchange(QByteArray frame, int awaitedCount,
                                     std::chrono::milliseconds timeout, ExchangeOptions options);
    QCoro::Task<QByteArray> exchange(QByteArray frame, int awaitedCount,
                                     std::chrono::milliseconds timeout) {
        return exchange(std::move(frame), awaitedCount, timeout, ExchangeOptions{});
    }

    // A reply that may come in pieces (a meter reading): `readAgain` is given what each read
    // took, and while it says so the line is read again, without a second write and on the same
    // turn, up to `atMost` further reads. Every read waits until awaitedCount characters have
    // arrived since the previous one or the exchange's one deadline has passed (after it a read
    // waits no more), then takes all that arrived. A tail is read only after the last read.
    struct FurtherReads {
        int atMost = 0;
        std::function<bool(const QByteArray& read)> readAgain;
    };
    // The exchange with further reads; returns what the last read took.
    QCoro::Task<QByteArray> exchange(QByteArray frame, int awaitedCount,
                                     std::chrono::milliseconds timeout, ExchangeOptions options,
                                     FurtherReads further);

    // The line's gate: true while an exchange is in progress or waiting for its turn.
    bool busy() const;
    // How long the line must still stay quiet before the next frame may be written: the part of
    // the quiet time (a few character times) not yet passed since the last character arrived or
    // the port opened; zero or less on a quiet line.
    std::chrono::steady_clock::duration quietLeft() const;
    // Waits until no exchange is in progress, or the time-out passes; true when the line is free.
    QCoro::Task<bool> waitUntilFree(std::chrono::milliseconds timeout);
    // A reply whose caller has already left it (the rest of a reply cut short, or the reply to
    // an abandoned exchange's frame) is still to end before the next frame goes out.
    bool replyOutstanding() const;

    // For a window that closes while an exchange of it may still wait for its reply: closes the
    // port once no exchange holds or awaits the line and no reply's tail is still coming (at
    // once when that is so now), so that the next user of the device, another line included,
    // does not take the rest of that reply for its own. waitUntilClosed() waits until that
    // close has been done (at once when none is pending).
    void closeWhenSettled();
    QCoro::Task<> waitUntilClosed();

    static constexpr std::chrono::milliseconds kMaxDrain{20};
    // The tail of a reply cut short is read from the moment its caller has the reply, never cut
    // by the exchange's deadline, until the end character has come, the line has been quiet for
    // kTailGap, or kMaxTail has passed (plus the wire time of the awaited characters that had not
    // come, for a reply the time-out or the abandoning cut), whichever is first; all on the
    // platform clock. kTailGap lies beyond the 16-20 ms a USB adapter holds characters back
    // inside a reply, so a reply that never brings its end character holds the next frame only
    // that long after its last character.
    static constexpr std::chrono::milliseconds kTailGap{25};
    static constexpr std::chrono::milliseconds kMaxTail{100};

signals:
    void freed(); // the last queued exchange has ended

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform
