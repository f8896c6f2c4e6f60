// GETD, GPAL, GETP and the GEEP dump through the supply session (the exchange every panel and
// program uses) against the emulated supply at 9600-baud pacing, each with the awaited count and
// time-out of its call site, and the same exchanges from a bare termios client on the same line.
// Per command it prints:
//  - the time from the frame's write to the exchange's return over the reply's wire time plus
//    the emulator's answer delay (target: at most 1.05 at the median). The write instant is
//    the emulator's reading of the frame's CR (its traffic log, same monotonic clock); the bare
//    client shows how far that lies behind the write;
//  - the whole call, from calling the exchange to its return (building the frame, the opening's
//    checks, opening the port, emptying the buffers and waiting for the line to be quiet
//    included);
//  - the CPU time of the program's thread per exchange (the emulator serves from a thread of
//    its own, which this clock does not count);
//  - the bare client's times, its CPU time, and our whole call over its whole call;
//  - the medians that locate a miss: from the reply's last character to the return, and from
//    the bare client's write to the emulator's reading of the CR;
//  - the whole GETD call on a held port over the bare client's, with the reply in one piece and
//    in bursts as a USB adapter delivers it (16 ms apart), each on its own line with its goal;
//    the benchmark fails when either is above it.

#include "emulators/supply_bus.h"
#include "protocol/call_sites.h"
#include "protocol/command_frame.h"
#include "supply_session/supply_session.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace std::chrono;
using Clock = steady_clock;
using protocol::CallSite;
using protocol::Request;

constexpr auto kAnswerDelay = microseconds(2000);
constexpr nanoseconds kCharacterTime{1'041'667}; // 10 bits at 9600 baud
constexpr double kTarget = 1.05;
constexpr double kWholeTarget = 1.10; // the whole GETD call on a held port over the bare client's

struct Case {
    const char* name;
    CallSite site;
    Request request;
    int count;                   // exchanges measured, for each client
    bool closeAfter;             // close the port after each exchange
    int receiveBufferSize;       // as the real caller's port
    const char* faults = "none"; // the emulated supply's, for this case's replies
    milliseconds pauses{0};      // the pauses those faults put into a reply
    const char* wholeLine = "";  // a named line for the whole call against the bare client's
};

constexpr milliseconds kBurstPause{16}; // a common USB adapter's latency timer

// The single-supply panel opens the port for every exchange; the multi-supply panel and the
// recalibration program keep theirs open, the latter with 2048 characters of buffer for the
// dump. Every exchange of the session watches its opening, so its wait looks every 50 ms. The
// "held" rows run the two short poll reads with the port held open, which shows what closing it
// costs inside the exchange. The dump takes 1.5 s an exchange, hence fewer of them.
std::vector<Case> cases() {
    return {
        {"GETD", CallSite::PollGetd, Request::getd(), 30, true, 1536},
        {"GPAL", CallSite::PollGpal, Request::gpal(), 30, true, 1536},
        {"GETP", CallSite::ReadProgram, Request::getp(), 30, true, 1536},
        {"GEEP dump", CallSite::CalDumpGeep, Request::geepDump(), 9, false, 2048},
        {"GETD held",
         CallSite::PollGetd,
         Request::getd(),
         30,
         false,
         1536,
         "none",
         {},
         "whole GETD call on a held port / the bare client's"},
        {"GPAL held", CallSite::PollGpal, Request::gpal(), 30, false, 1536},
        {"GETD burst", CallSite::PollGetd, Request::getd(), 30, false, 1536, "split=6/16,only=GETD",
         kBurstPause,
         "whole GETD call on a held port / the bare client's, reply in bursts 16 ms apart"},
    };
}

struct Sample {
    double writeToReturn = 0; // s, from the emulator's reading of the CR to the return
    double whole = 0;         // s, from the call to the return
    double lastToReturn = 0;  // s, from the reply's last character out to the return
    double writeToRead = 0;   // s, from the write to the emulator's reading of the CR (bare only)
    double cpu = 0;           // s, CPU time of this thread during the call
    bool complete = false;    // the whole reply arrived
};

double threadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double inSeconds(Clock::duration d) {
    return duration<double>(d).count();
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

template <typename Field> double medianOf(const std::vector<Sample>& samples, Field field) {
    std::vector<double> values;
    for (const Sample& s : samples)
        values.push_back(s.*field);
    return median(values);
}

// The emulator's reading of the frame and the end of its reply, from a log cleared before the
// exchange. The reply is logged just after its last character went out, so it is waited for.
bool traffic(emulators::SupplyBus& bus, Clock::time_point& frameRead, Clock::time_point& replyEnd) {
    using Direction = emulators::TrafficEntry::Direction;
    const auto hasReply = [](const emulators::TrafficLog::Entries& entries) {
        return std::any_of(entries.begin(), entries.end(),
                           [](const auto& e) { return e.direction == Direction::Sent; });
    };
    if (!bus.log().waitFor(hasReply, seconds(2)))
        return false;
    for (const auto& entry : bus.log().entries()) {
        if (entry.direction == Direction::Received)
            frameRead = entry.at;
        else
            replyEnd = entry.end;
    }
    return true;
}

void completeSample(Sample& sample, emulators::SupplyBus& bus, Clock::time_point returned) {
    Clock::time_point frameRead, replyEnd;
    if (!traffic(bus, frameRead, replyEnd)) {
        sample.complete = false;
        return;
    }
    sample.writeToReturn = inSeconds(returned - frameRead);
    sample.lastToReturn = inSeconds(returned - replyEnd);
}

QCoro::Task<std::vector<Sample>> runOurs(emulators::SupplyBus& bus, const Case& c) {
    const auto& site = protocol::callSite(c.site);
    supply_session::SessionOptions options;
    options.closeAfterExchange = c.closeAfter;
    supply_session::SupplySession session(
        platform::LineSettings{.receiveBufferSize = c.receiveBufferSize, .sendBufferSize = 512},
        options);
    session.line().setDevicePath(QString::fromStdString(bus.portPath()));
    session.setOpening(std::make_shared<supply_session::Opening>());
    std::vector<Sample> samples;
    for (int i = 0; i < c.count; ++i) {
        bus.log().clear();
        Sample sample;
        const double cpuStart = threadCpu();
        const auto called = Clock::now();
        const QString reply = co_await session.exchange(0, c.request, c.site);
        const auto returned = Clock::now();
        sample.cpu = threadCpu() - cpuStart;
        sample.whole = inSeconds(returned - called);
        sample.complete = reply.size() == site.awaited;
        completeSample(sample, bus, returned);
        samples.push_back(sample);
    }
    co_return samples;
}

int openRaw(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, B9600);
    tio.c_cflag |= CLOCAL | CREAD;
    ::tcsetattr(fd, TCSANOW, &tio);
    return fd;
}

// The plainest client: open, raw mode, flush, write, poll() and read until the awaited count
// has arrived or the time-out has passed.
std::vector<Sample> runBare(emulators::SupplyBus& bus, const Case& c, const QByteArray& frame) {
    const auto& site = protocol::callSite(c.site);
    std::vector<Sample> samples;
    int fd = -1;
    std::vector<char> buffer(std::size_t(c.receiveBufferSize));
    for (int i = 0; i < c.count; ++i) {
        bus.log().clear();
        Sample sample;
        const double cpuStart = threadCpu();
        const auto called = Clock::now();
        if (fd < 0)
            fd = openRaw(bus.portPath());
        ::tcflush(fd, TCIOFLUSH);
        const auto written = Clock::now();
        [[maybe_unused]] const auto n = ::write(fd, frame.constData(), std::size_t(frame.size()));
        const auto deadline = written + site.timeout;
        std::size_t got = 0;
        while (got < std::size_t(site.awaited) && got < buffer.size()) {
            const auto left = ceil<milliseconds>(deadline - Clock::now());
            if (left <= milliseconds::zero())
                break;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, int(left.count())) <= 0)
                continue;
            const ssize_t r = ::read(fd, buffer.data() + got, buffer.size() - got);
            if (r > 0)
                got += std::size_t(r);
        }
        if (c.closeAfter) {
            ::close(fd);
            fd = -1;
        }
        const auto returned = Clock::now();
        sample.cpu = threadCpu() - cpuStart;
        sample.whole = inSeconds(returned - called);
        sample.complete = got == std::size_t(site.awaited);
        completeSample(sample, bus, returned);
        Clock::time_point frameRead, replyEnd;
        if (traffic(bus, frameRead, replyEnd))
            sample.writeToRead = inSeconds(frameRead - written);
        samples.push_back(sample);
    }
    if (fd >= 0)
        ::close(fd);
    return samples;
}

struct Row {
    const Case* c;
    int chars;
    std::vector<Sample> ours;
    std::vector<Sample> bare;
};

double cpuPerExchange(const std::vector<Sample>& samples) {
    double cpu = 0;
    for (const Sample& s : samples)
        cpu += s.cpu;
    return samples.empty() ? 0 : cpu / double(samples.size());
}

// Prints the table; false when a named whole-call ratio is above its goal.
bool print(const std::vector<Row>& rows) {
    const char* heading = "%-10s %5s %8s %8s %6s %6s %8s %8s %6s %8s %8s %8s %9s\n";
    std::printf(heading, "command", "chars", "wire+dly", "wr->ret", "ratio", "<=1.05", "whole",
                "CPU/exch", "CPU%", "bare w>r", "bare all", "bare CPU", "ours/bare");
    std::printf(heading, "", "", "ms", "ms", "", "", "ms", "ms", "", "ms", "ms", "ms", "(whole)");
    for (const Row& row : rows) {
        const double ideal = row.chars * inSeconds(kCharacterTime) + inSeconds(kAnswerDelay) +
                             inSeconds(row.c->pauses);
        const double writeToReturn = medianOf(row.ours, &Sample::writeToReturn);
        const double ratio = writeToReturn / ideal;
        const double whole = medianOf(row.ours, &Sample::whole);
        const double cpu = cpuPerExchange(row.ours);
        double wall = 0;
        for (const Sample& s : row.ours)
            wall += s.whole;
        const double bareWhole = medianOf(row.bare, &Sample::whole);
        std::printf("%-10s %5d %8.2f %8.2f %6.3f %6s %8.2f %8.3f %5.1f%% %8.2f %8.2f %8.3f %9.3f\n",
                    row.c->name, row.chars, ideal * 1e3, writeToReturn * 1e3, ratio,
                    ratio <= kTarget ? "yes" : "no", whole * 1e3, cpu * 1e3,
                    cpu * double(row.ours.size()) / wall * 100,
                    medianOf(row.bare, &Sample::writeToReturn) * 1e3, bareWhole * 1e3,
                    cpuPerExchange(row.bare) * 1e3, whole / bareWhole);
    }
    std::printf("\nmedians, ms: last reply character out -> return (ours, bare); bare write -> "
                "emulator reads the CR; incomplete replies (ours, bare)\n");
    for (const Row& row : rows) {
        const auto incomplete = [](const std::vector<Sample>& samples) {
            return std::count_if(samples.begin(), samples.end(),
                                 [](const Sample& s) { return !s.complete; });
        };
        std::printf("%-10s last->ret %6.3f %6.3f   write->CR read %6.3f   incomplete %ld/%zu "
                    "%ld/%zu\n",
                    row.c->name, medianOf(row.ours, &Sample::lastToReturn) * 1e3,
                    medianOf(row.bare, &Sample::lastToReturn) * 1e3,
                    medianOf(row.bare, &Sample::writeToRead) * 1e3, long(incomplete(row.ours)),
                    row.ours.size(), long(incomplete(row.bare)), row.bare.size());
    }
    bool met = true;
    std::printf("\n");
    for (const Row& row : rows) {
        if (!*row.c->wholeLine)
            continue;
        const double ratio =
            medianOf(row.ours, &Sample::whole) / medianOf(row.bare, &Sample::whole);
        met = met && ratio <= kWholeTarget;
        std::printf("%s: %.3f (goal <= %.2f: %s)\n", row.c->wholeLine, ratio, kWholeTarget,
                    ratio <= kWholeTarget ? "met" : "MISSED");
    }
    return met;
}

// A free function rather than a lambda: the coroutine frame would keep only a pointer to a
// lambda's captures, and the lambda object is gone after the first suspension.
QCoro::Task<> runAll(emulators::SupplyBus& bus, const std::vector<Case>& all,
                     std::vector<Row>& rows) {
    int status = 0;
    for (const Case& c : all) {
        const auto frame = protocol::CommandFrame::build(0, c.request);
        if (!frame) {
            std::fprintf(stderr, "%s: %s\n", c.name, frame.refusal().message.c_str());
            status = 1;
            break;
        }
        const QByteArray bytes = QByteArray::fromStdString(frame->bytes());
        Row row{&c, protocol::callSite(c.site).awaited, {}, {}};
        bus.supply(0).setFaults(emulators::parseFaultPlan(c.faults));
        row.ours = co_await runOurs(bus, c);
        row.bare = runBare(bus, c, bytes);
        bus.supply(0).setFaults({});
        rows.push_back(std::move(row));
    }
    QCoreApplication::exit(status);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    emulators::BusOptions options;
    options.pacing = true;
    options.characterTime = kCharacterTime;
    options.answerDelay = kAnswerDelay;
    emulators::SupplyBus bus({emulators::parseSupplyConfig("00:40V/5A,v=12.3,i=1.5")}, options);

    const std::vector<Case> all = cases();
    std::vector<Row> rows;
    QCoro::Task<> run = runAll(bus, all, rows);
    const int status = app.exec();
    bus.stop();
    const bool met = print(rows);
    return status != 0 ? status : met ? 0 : 1;
}
