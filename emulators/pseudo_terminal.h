#pragma once

#include <string>

namespace emulators {

// A pseudo-terminal pair in raw mode (no echo, CR stays CR, 8 bits). The master side is this
// process's end of the line; programs open the slave by its path. The slave is also held open
// here, so that a program that opens and closes the port for every exchange never leaves the
// master hung up in between.
class PseudoTerminal {
public:
    PseudoTerminal(); // throws std::system_error
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int masterFd() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }
    // Characters sent to the slave side that no program has read yet: what a program's port
    // on this line finds waiting when it next reads.
    int waitingAtSlave() const;

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

} // namespace emulators
