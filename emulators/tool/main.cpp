// supply-emulator: serves emulated supplies on a pseudo-terminal, and the bench's multimeter
// on another, until SIGINT or SIGTERM.
#include "emulators/device_hex.h"
#include "emulators/multimeter.h"
#include "emulators/supply_bus.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace emulators;

namespace {

// Printed by --help and by the "help" command alike. The options and commands described here are
// matched by hand in main() and command(), so a change there needs one here.
constexpr const char* kHelp =
    R"(usage: supply-emulator --supply AA:RATING[,SETTINGS] [--supply ...] [options]

Serves 1 to 32 emulated supplies on a pseudo-terminal and prints its device path on the first
line of output. Runs until SIGINT or SIGTERM.

  --supply AA:RATING[,SETTINGS]  a supply at bus address AA (00-31) with a rating such as
                         20V/10A, 40V/5A or 60V/3.3A; SETTINGS are key=value items:
                           v=VOLTS i=AMPS      set values          uvl=VOLTS  voltage limit
                           out=on|off          output (and output at power-on)
                           lock=on|off         remote lock         serial=TEXT (16 chars)
                           load=open|short|shunt|OHMS  load on the terminals (shunt:
                                               the 1 milliohm current shunt)
                           verr=OFFSET/SLOPE ierr=OFFSET/SLOPE  error of what it outputs
                           vread=OFFSET/SLOPE iread=OFFSET/SLOPE error of what it reports
                           vgain=V igain=A     output change per calibration-cell count
                           cells=V/I           every voltage / current calibration cell
                                               at these counts (-127 to 127)
                           gmax10=1000|100     a 10 A rating in GMAX as 2001000OK
                                               (default) or 200100,OK
  --fault AA:FAULTS      misbehaviour of the supply at AA, comma-separated:
                           silence      the request is lost: no action, no reply
                           put=POS:TEXT TEXT over the reply from character POS on
                           truncate=N   only the first N characters of the reply
                           okshift=N    "OK" N places later (negative: earlier)
                           extra[=TEXT] TEXT (default ##) after the reply
                           dup          the reply twice
                           late=MS      the reply MS milliseconds later
                           hold         the reply (and every one after it) waits for the
                                        command release
                           split=AT/MS[+AT/MS]  the reply stalls MS milliseconds after AT
                                        characters (bursts of a USB serial adapter)
                           flags=C      every GPAL lamp/output flag is C (":" or "?")
                           sep=C        every separator character is C
                           unused=C     every GPAL character that callers do not read is C
                           only=WORD[+WORD]  only these commands (default: all)
                           after=N      let the first N of them pass undisturbed
                           times=N      only the next N replies (default: until cleared)
  --link PATH            make PATH a symbolic link to the device (removed at exit)
  --log FILE             append the traffic as JSON lines to FILE
  --no-pace              no wire time: replies sent at once instead of at 9600 baud, and
                         requests taken as soon as they are there instead of when their
                         last character would have come in
  --answer-delay MS      time from a request to its reply (default 2)
  --control FIFO         also read commands from FIFO (created when missing)
  --help                 this text

The multimeter (served when one of these is given; its device path is the second line of
output): it reads the voltage on the terminals of the supply at 00 and answers ":READ?" only.
  --meter                serve the multimeter
  --meter-link PATH      make PATH a symbolic link to its device (removed at exit)
  --meter-log FILE       append its traffic as JSON lines to FILE
  --meter-answer-delay MS  time from ":READ?" to the answer (default 2)
  --meter-fault FAULTS   plans applied in turn, separated by ";", items by ",":
                           silence      no answer
                           garbage[=TEXT]  TEXT (default ##GARBLED#TEXT#) in place of the number
                           inf, nan     "inf" or "nan" in place of the number
                           zero         the reading is 0
                           negative     the reading with a minus sign
                           offset=V gain=FRACTION  error of the reading (V x (1 + gain) + V)
                           late=MS      the answer MS milliseconds later
                           split=AT/MS[+AT/MS]  the answer stalls MS milliseconds after AT
                                        characters, at each place given
                           times=N      only the next N answers, then the next plan

Commands, one per line on standard input (not read when started in the background) or the
control FIFO:
  fault AA FAULTS        replace the faults of AA          clear AA   remove them
  set AA SETTINGS        change settings as in --supply    show [AA]  print the state
  pace on|off            wire time, both ways              delay MS   supplies' answer delay
  release                lets the oldest reply held by the fault hold go
  short                  the terminals of 00 on the current shunt (1 milliohm)
  open                   the terminals of 00 open
  meter FAULTS           replace the meter's faults        meter      print them
)";

// volatile sig_atomic_t is the type a signal handler may write and the main loop may read.
volatile std::sig_atomic_t gSignalled = 0;
int gSignalPipe = -1;

// Does only what is allowed in a signal handler: sets a flag and calls write(). The flag alone
// would not do, since a signal arriving between the loop's test and poll() would leave poll()
// asleep; the byte in the pipe wakes it.
void onSignal(int) {
    gSignalled = 1;
    const char byte = 1;
    // The result does not matter: if the pipe is full, there is already something in it to wake
    // poll().
    [[maybe_unused]] const auto n = write(gSignalPipe, &byte, 1);
}

// Exit status 2 stands for a bad command line; failures while setting up return 1 from main().
[[noreturn]] void usage(const std::string& message) {
    std::cerr << "supply-emulator: " << message << "\n(try --help)\n";
    std::exit(2);
}

// Throws instead of exiting because it serves two callers: during start-up main() turns the
// exception into a usage error, while for a typed command it is only printed and the tool keeps
// running.
int addressOf(const std::string& text) {
    const auto address = parseAddress(text);
    if (!address)
        throw std::invalid_argument("bad address '" + text + "' (00 to 31)");
    return *address;
}

std::string number(double value, int decimals) {
    char buf[32];
    // snprintf cuts a number too long for the buffer instead of writing past it.
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

std::string loadText(double ohms) {
    if (std::isinf(ohms))
        return "open";
    // The exact comparison works because the "short" command stores this very constant. Other
    // loads print with three decimals, so 4.7 ohms becomes "4.700".
    if (ohms == kShuntOhms)
        return "shunt";
    return number(ohms, 3);
}

std::string describeSupply(SupplyModel& s) {
    // Each of these three calls locks the supply and brings its program up to date by itself.
    const SupplyState st = s.state();
    const Measurement t = s.trueOutput();
    const Measurement r = s.reported();
    std::ostringstream out;
    out << zeroPadded(s.address(), 2) << " " << number(s.ratedVolts(), 1) << "V/"
        << number(s.ratedAmps(), 2) << "A set " << number(st.setVolts, 1) << "V "
        << number(st.setAmps, 2) << "A uvl " << number(st.uvl, 1) << "V output "
        << (st.outputOn ? "on" : "off") << " lock " << (st.locked ? "on" : "off") << " load "
        << loadText(st.loadOhms) << " | true " << number(t.volts, 3) << "V " << number(t.amps, 4)
        << "A " << (t.constantCurrent ? "CC" : "CV") << " | reported " << number(r.volts, 3) << "V "
        << number(r.amps, 4) << "A";
    if (st.programRunning)
        out << " | program step " << st.programStep << " cycle " << st.programCycle << " "
            << st.stepSecondsLeft << "s left";
    out << " | faults " << describe(s.faults());
    return out.str();
}

std::string describeMeter(const Multimeter& meter) {
    return "meter reads " + number(meter.reading(), 6) + "V | faults " + describe(meter.faults());
}

// What the tool serves.
struct Bench {
    // main() owns both objects and creates the Bench after them, so they outlast it.
    SupplyBus& bus;
    Multimeter* meter = nullptr; // null without --meter
};

// Carries out one command line; returns the text to print.
std::string command(Bench& bench, const std::string& line) {
    SupplyBus& bus = bench.bus;
    std::istringstream in(line);
    std::string word, first, rest;
    in >> word >> first;
    // Takes the remainder of the line with its inner blanks: "fault 03 late=50,dup" gives "fault",
    // "03" and "late=50,dup". Missing parts stay empty.
    std::getline(in >> std::ws, rest);
    if (word.empty())
        return {};
    if (word == "show") {
        std::string text;
        // Without an address every supply is listed. An address in range that has no supply
        // matches nothing and adds no line.
        for (int a : bus.addresses())
            if (first.empty() || addressOf(first) == a)
                text += describeSupply(bus.supply(a)) + "\n";
        if (first.empty() && bench.meter)
            text += describeMeter(*bench.meter) + "\n";
        return text;
    }
    if (word == "short" || word == "open") {
        // Checked here so that the user gets a clear message before the supply is looked up.
        if (!bus.hasSupply(0))
            throw std::invalid_argument("no supply at address 00");
        bus.supply(0).setLoad(word == "short" ? kShuntOhms : kOpenCircuit);
        return describeSupply(bus.supply(0)) + "\n";
    }
    if (word == "meter") {
        if (!bench.meter)
            throw std::invalid_argument("no meter (start with --meter)");
        // The split above cut the plans at their first blank; they are joined again without it, so
        // "late=5, times=2" is read as "late=5,times=2". Without plans the command only prints the
        // present state.
        if (!first.empty())
            bench.meter->setFaults(parseMeterFaults(first + rest));
        return describeMeter(*bench.meter) + "\n";
    }
    if (word == "pace") {
        if (first != "on" && first != "off")
            throw std::invalid_argument("pace on|off");
        // Replies and requests are switched together, and the meter follows the supplies, just as
        // --no-pace does at start.
        bus.setPacing(first == "on");
        bus.setRequestPacing(first == "on");
        if (bench.meter) {
            bench.meter->setPacing(first == "on");
            bench.meter->setRequestPacing(first == "on");
        }
        return "ok\n";
    }
    if (word == "release") {
        bus.releaseHeldReply();
        return "ok\n";
    }
    if (word == "delay") {
        const auto ms = parseNumber(first);
        if (!ms || *ms < 0)
            throw std::invalid_argument("delay MS");
        // Converted to microseconds so that fractions of a millisecond count: 0.5 becomes 500. The
        // meter's own answer delay is not touched.
        bus.setAnswerDelay(std::chrono::microseconds(static_cast<long>(*ms * 1000)));
        return "ok\n";
    }
    if (word == "fault" || word == "clear" || word == "set") {
        SupplyModel& supply = bus.supply(addressOf(first));
        // The text is parsed before the supply is called, so a bad plan or setting throws and
        // leaves the supply as it was.
        if (word == "fault")
            supply.setFaults(parseFaultPlan(rest));
        else if (word == "clear")
            supply.clearFaults();
        else
            supply.apply(parseSupplySettings(rest));
        return describeSupply(supply) + "\n";
    }
    if (word == "help")
        return kHelp;
    // pump() catches this, prints it and goes on with the next line.
    throw std::invalid_argument("unknown command '" + word + "'");
}

// Reads complete lines from a descriptor and runs them.
struct LineSource {
    // -1 means there is nothing to read; poll() skips negative descriptors.
    int fd = -1;
    // Text after the last newline, kept until the rest of its line arrives.
    std::string pending;

    // false at end of input
    bool pump(Bench& bench) {
        // A read may end anywhere in a line or bring several at once: from "show\nset 0" the first
        // command runs and "set 0" waits for more.
        char buffer[512];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0)
            return false;
        // No data yet and an interrupted read are passing conditions. Any other error counts as
        // end of input, which is how standard input drops out when the tool runs in the
        // background.
        if (n < 0)
            return errno == EAGAIN || errno == EINTR;
        pending.append(buffer, static_cast<std::size_t>(n));
        for (auto nl = pending.find('\n'); nl != std::string::npos; nl = pending.find('\n')) {
            const std::string line = pending.substr(0, nl);
            // Removed before it is run, so a command that throws is not run a second time.
            pending.erase(0, nl + 1);
            // Caught line by line, so one bad command stops neither the lines behind it nor the
            // supplies being served.
            try {
                std::cout << command(bench, line) << std::flush;
            } catch (const std::exception& e) {
                std::cerr << "supply-emulator: " << e.what() << std::endl;
            }
        }
        return true;
    }
};

int openFifo(const std::string& path) {
    // O_NONBLOCK lets the open succeed while nobody is writing; without it the tool would hang
    // here until a writer came. A failure gives -1, which poll() ignores.
    return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

// Makes `link` a symbolic link to `target`, replacing an old link but nothing else.
bool makeLink(const std::string& link, const std::string& target) {
    struct stat st {};
    // lstat() looks at the link itself, so an old link whose target is gone is found and replaced
    // too.
    if (lstat(link.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            std::cerr << "supply-emulator: " << link << " exists and is not a link\n";
            return false;
        }
        // symlink() fails when the name is taken, so the old link has to go first.
        unlink(link.c_str());
    }
    if (symlink(target.c_str(), link.c_str()) != 0) {
        std::cerr << "supply-emulator: cannot link " << link << ": " << std::strerror(errno)
                  << "\n";
        return false;
    }
    return true;
}

// Removes `link` when it still points at `target`.
void removeLink(const std::string& link, const std::string& target) {
    char buffer[PATH_MAX];
    const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer - 1);
    // readlink() adds no terminating zero, so the length it returns is used. The comparison spares
    // a link that another run has meanwhile pointed at its own device.
    if (n >= 0 && std::string(buffer, static_cast<std::size_t>(n)) == target)
        unlink(link.c_str());
}

} // namespace

// Works in stages: read the arguments, prepare the signals, create the devices, make links and
// FIFO, print the device paths, serve commands until a signal, then clean up. Bad arguments are
// reported before anything has been created.
int main(int argc, char* argv[]) {
    std::vector<SupplyConfig> supplies;
    // Kept apart until all arguments are read, because --fault may stand before the --supply it
    // refers to.
    std::vector<std::pair<int, FaultPlan>> faults;
    BusOptions options;
    options.requestPacing = true; // the tool charges both ways what a real line would
    std::string linkPath, controlPath;
    bool withMeter = false;
    MeterOptions meterOptions;
    MeterFaults meterFaults;
    std::string meterLinkPath;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            auto value = [&]() -> std::string {
                if (i + 1 >= argc)
                    usage(arg + " needs a value");
                // Moves `i` on to the value, so the loop does not take it for an argument of its
                // own.
                return argv[++i];
            };
            if (arg == "--help" || arg == "-h") {
                std::cout << kHelp;
                return 0;
            } else if (arg == "--supply") {
                supplies.push_back(parseSupplyConfig(value()));
            } else if (arg == "--fault") {
                const std::string notation = value();
                // Only the first colon separates the address, since a plan may hold colons itself:
                // "03:put=4:X" is address 03 with the plan "put=4:X".
                const auto colon = notation.find(':');
                if (colon == std::string::npos)
                    usage("--fault needs AA:FAULTS");
                faults.emplace_back(addressOf(notation.substr(0, colon)),
                                    parseFaultPlan(notation.substr(colon + 1)));
            } else if (arg == "--link") {
                linkPath = value();
            } else if (arg == "--log") {
                options.logPath = value();
            } else if (arg == "--no-pace") {
                options.pacing = false;
                options.requestPacing = false;
            } else if (arg == "--answer-delay") {
                const auto ms = parseNumber(value());
                if (!ms || *ms < 0)
                    usage("--answer-delay needs milliseconds");
                options.answerDelay = std::chrono::microseconds(static_cast<long>(*ms * 1000));
            } else if (arg == "--control") {
                controlPath = value();
            } else if (arg == "--meter") {
                withMeter = true;
            } else if (arg == "--meter-link") {
                // Any of the meter's own options brings the meter into service, so --meter is
                // needed only when none of them is given.
                withMeter = true;
                meterLinkPath = value();
            } else if (arg == "--meter-log") {
                withMeter = true;
                meterOptions.logPath = value();
            } else if (arg == "--meter-fault") {
                withMeter = true;
                // A repeated --meter-fault replaces the earlier one; several plans go into one
                // value, separated by ";".
                meterFaults = parseMeterFaults(value());
            } else if (arg == "--meter-answer-delay") {
                withMeter = true;
                const auto ms = parseNumber(value());
                if (!ms || *ms < 0)
                    usage("--meter-answer-delay needs milliseconds");
                meterOptions.answerDelay = std::chrono::microseconds(static_cast<long>(*ms * 1000));
            } else {
                usage("unknown argument '" + arg + "'");
            }
        }
    } catch (const std::exception& e) {
        // The parse functions report bad notation by throwing, and all of it ends up here as a
        // usage error.
        usage(e.what());
    }
    if (supplies.empty())
        usage("at least one --supply is needed");
    for (auto& [address, plan] : faults) {
        auto it = std::find_if(supplies.begin(), supplies.end(),
                               [&](const SupplyConfig& c) { return c.address == address; });
        // A plan for an address that is not served is most likely a typing error, so it is refused
        // instead of ignored.
        if (it == supplies.end())
            usage("--fault for address " + zeroPadded(address, 2) + " without a --supply");
        // Replaces the whole plan, so of several --fault options for one address the last one
        // counts.
        it->faults = plan;
    }

    int signalPipe[2];
    if (pipe(signalPipe) != 0) {
        std::perror("supply-emulator: pipe");
        return 1;
    }
    // Must be set before the handlers are installed, because onSignal() writes to it.
    gSignalPipe = signalPipe[1];
    // Keeps the handler from blocking when the pipe is full. The byte is not read anywhere; it
    // only has to end the wait.
    fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SIGHUP is included so that closing the terminal also ends in the clean-up below and leaves
    // no links behind.
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaction(sig, &action, nullptr);
    // Writing to a pipe whose reader has gone then fails with an error instead of ending the
    // process without its clean-up.
    std::signal(SIGPIPE, SIG_IGN);
    // Started in the background of an interactive shell, reading the terminal would stop the
    // tool; ignored, the read fails and standard input is simply not used.
    std::signal(SIGTTIN, SIG_IGN);

    // Copied after all arguments are read, so --no-pace covers the meter wherever it stands on the
    // command line.
    meterOptions.pacing = options.pacing;
    meterOptions.requestPacing = options.requestPacing;
    std::unique_ptr<SupplyBus> bus;
    std::unique_ptr<Multimeter> meter;
    try {
        bus = std::make_unique<SupplyBus>(supplies, options);
        if (withMeter) {
            // The meter's reading function keeps this plain pointer, so the bus has to outlive the
            // meter. It does: `bus` is declared first and therefore destroyed last.
            SupplyBus* line = bus.get();
            // The meter's leads are on the terminals of the supply at 00.
            meter = std::make_unique<Multimeter>(
                [line] { return line->hasSupply(0) ? line->supply(0).trueOutput().volts : 0.0; },
                meterOptions, meterFaults);
        }
    } catch (const std::exception& e) {
        std::cerr << "supply-emulator: " << e.what() << std::endl;
        return 1;
    }
    const std::string port = bus->portPath();
    const std::string meterPort = meter ? meter->portPath() : std::string();

    if (!linkPath.empty() && !makeLink(linkPath, port))
        return 1;
    // When the second link fails, the first is taken back, so a failed start leaves neither.
    if (!meterLinkPath.empty() && !makeLink(meterLinkPath, meterPort)) {
        if (!linkPath.empty())
            removeLink(linkPath, port);
        return 1;
    }
    bool createdFifo = false;
    if (!controlPath.empty()) {
        // Mode 0600 lets only the owner send commands. A FIFO that was there before is used as it
        // is and not marked as created, so it survives the exit.
        if (mkfifo(controlPath.c_str(), 0600) == 0)
            createdFifo = true;
        else if (errno != EEXIST)
            std::cerr << "supply-emulator: cannot create " << controlPath << ": "
                      << std::strerror(errno) << "\n";
    }
    // Printed only after the links and the FIFO have been made, so a program waiting for this line
    // can use them. std::endl flushes, which matters when the output is a pipe.
    std::cout << port << std::endl;
    if (meter)
        std::cout << meterPort << std::endl;

    Bench bench{*bus, meter.get()};
    LineSource input{STDIN_FILENO, {}};
    LineSource control{controlPath.empty() ? -1 : openFifo(controlPath), {}};
    bool inputOpen = true;
    while (!gSignalled) {
        // poll() ignores entries with a negative descriptor and reports nothing for them, so an
        // absent or finished input keeps its slot and the indexes below stay valid.
        pollfd fds[3] = {{signalPipe[0], POLLIN, 0},
                         {inputOpen ? STDIN_FILENO : -1, POLLIN, 0},
                         {control.fd, POLLIN, 0}};
        // A signal interrupts poll() with EINTR. No events are set then, so the tests below do
        // nothing and the loop condition decides.
        if (poll(fds, 3, -1) < 0 && errno != EINTR)
            break;
        // A closed pipe may report only POLLHUP, so that leads to a read as well; the read returns
        // 0 and closes this input. Otherwise poll() would return at once again and again.
        if (fds[1].revents & (POLLIN | POLLHUP))
            inputOpen = input.pump(bench);
        if (fds[2].revents & (POLLIN | POLLHUP) && !control.pump(bench)) {
            // The writer went away: open again for the next one.
            close(control.fd);
            // A descriptor whose writer has left keeps reporting the hang-up, which would make the
            // loop spin; a freshly opened one waits quietly.
            control.fd = openFifo(controlPath);
        }
    }

    // The meter stops before the bus because its readings are taken from a supply on that bus.
    if (meter)
        meter->stop();
    bus->stop();
    if (!linkPath.empty())
        removeLink(linkPath, port);
    if (!meterLinkPath.empty())
        removeLink(meterLinkPath, meterPort);
    if (control.fd >= 0)
        close(control.fd);
    // Removes only a FIFO this run has made.
    if (createdFifo)
        unlink(controlPath.c_str());
    return 0;
}
