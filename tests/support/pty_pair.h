#pragma once

// A pseudo-terminal for serial-line tests: the code under test opens slavePath() as its port,
// the test plays the device on the master side.

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace test_support {

// Opens a pseudo-terminal in raw mode (no echo, no CR/LF translation). The pair keeps a
// descriptor of the slave side open, so that the line may close and reopen its port without the
// master seeing a hang-up, and characters sent meanwhile wait for the next opening.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isValid() const { return master_ >= 0; }
    QString error() const { return error_; } // why it is not valid
    QString slavePath() const { return slavePath_; }
    int masterFd() const { return master_; }

    // Sends bytes as the device would; they arrive in the line's receive buffer.
    bool send(const QByteArray& bytes);
    // What the line has written: waits until `count` bytes have come or `deadline` has passed,
    // and returns what came. Blocks this thread meanwhile, so call it once the line has handed
    // its bytes to the device (SerialLine::write does that at once). Do not use it while a
    // PtyResponder reads the same pair.
    QByteArray receive(int count, std::chrono::milliseconds deadline);
    // Bytes the line has written that nobody has read yet.
    int unread() const;
    // Sends bytes as the device would and returns once they wait at the line's side, without
    // running the event loop meanwhile: the line has not read them yet, but will find them at
    // its next look whatever the machine's load. False when they did not get there in time.
    bool deliver(const QByteArray& bytes,
                 std::chrono::milliseconds deadline = std::chrono::seconds(5));
    // Bytes sent that have reached the line's side and wait there unread; 0 once the line has
    // read what was delivered (a port that awaits more characters than wait leaves them there).
    int waitingAtLine() const;

private:
    int master_ = -1;
    int slaveHolder_ = -1;
    QString slavePath_;
    QString error_;
};

// Plays a device on the master side of a PtyPair from its own thread, so that its timing does not
// depend on the test's event loop. Every frame the line writes (bytes up to and including CR) is
// recorded and handed to the script; the reply it returns, if any, is sent after `after`,
// character by character every `perCharacter` (zero: all at once).
class PtyResponder {
public:
    // One character time at 9600 baud with 8 data bits, no parity, 1 stop bit.
    static constexpr std::chrono::microseconds kCharacterAt9600{1042};

    struct Reply {
        QByteArray bytes;
        std::chrono::microseconds after{0};
        std::chrono::microseconds perCharacter{0};
    };
    // Called on the responder's thread: it must not touch objects of the test's thread.
    using Script = std::function<std::optional<Reply>(const QByteArray& frame)>;

    PtyResponder(PtyPair& pty, Script script);
    ~PtyResponder(); // stops at once, also in the middle of a paced reply
    PtyResponder(const PtyResponder&) = delete;
    PtyResponder& operator=(const PtyResponder&) = delete;

    QList<QByteArray> frames() const; // every frame received so far, in order
    int frameCount() const;

private:
    void run();
    void answer(const Reply& reply);
    // Waits until `until` or a stop request; false when asked to stop.
    bool pauseUntil(std::chrono::steady_clock::time_point until);

    int master_;
    Script script_;
    int stopPipe_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    QList<QByteArray> frames_;
    std::thread thread_;
};

} // namespace test_support
