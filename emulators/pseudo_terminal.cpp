/*
 * Holds a pseudo-terminal pair open for the life of the object: the constructor creates the
 * master, unlocks and opens its slave by path, puts the slave in raw mode and makes the master
 * non-blocking, and the destructor closes both.
 */
#include "emulators/pseudo_terminal.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace emulators {

namespace {

[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

PseudoTerminal::PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0)
        fail("posix_openpt");
    try {
        if (grantpt(master_) != 0 || unlockpt(master_) != 0)
            fail("grantpt/unlockpt");
        char name[128];
        if (ptsname_r(master_, name, sizeof name) != 0)
            fail("ptsname_r");
        slavePath_ = name;
        slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave_ < 0)
            fail("open pty slave");
        termios tio{};
        if (tcgetattr(slave_, &tio) != 0)
            fail("tcgetattr");
        cfmakeraw(&tio);
        cfsetispeed(&tio, B9600);
        cfsetospeed(&tio, B9600);
        tio.c_cflag |= CLOCAL | CREAD;
        if (tcsetattr(slave_, TCSANOW, &tio) != 0)
            fail("tcsetattr");
        // F_SETFL replaces the status flags as a whole, so the current ones are read first and
        // kept.
        const int flags = fcntl(master_, F_GETFL);
        if (flags < 0 || fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0 ||
            fcntl(master_, F_SETFD, FD_CLOEXEC) != 0)
            fail("fcntl");
    } catch (...) {
        // The destructor does not run when the constructor throws, so what has been opened so far
        // is closed here; slave_ is still -1 if its open failed or was not reached.
        if (slave_ >= 0)
            close(slave_);
        close(master_);
        throw;
    }
}

int PseudoTerminal::waitingAtSlave() const {
    int waiting = 0;
    // A failed query counts as nothing waiting.
    return ioctl(slave_, FIONREAD, &waiting) == 0 ? waiting : 0;
}

PseudoTerminal::~PseudoTerminal() {
    close(slave_);
    close(master_);
}

} // namespace emulators
