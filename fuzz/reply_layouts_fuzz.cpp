// The reply layouts of the supply protocol: every call site's acceptance test and the field reads
// of GMAX, GOVP, GETS, GETD, GPAL, GETP, GETM and the acknowledgements, on any bytes.
// fuzz-links: protocol

#include "fuzz/fuzz_check.h"
#include "protocol/call_sites.h"
#include "protocol/replies.h"

#include <optional>
#include <string_view>

namespace {

using namespace protocol;

void checkNumber(const std::optional<int>& value, int max) {
    if (value)
        FUZZ_CHECK(*value >= 0 && *value <= max);
}

// Display texts are decoded digits, each optionally followed by its point.
void checkDisplay(const std::string& text, std::size_t characters) {
    FUZZ_CHECK(text.size() <= characters);
    for (char c : text)
        FUZZ_CHECK((c >= '0' && c <= '9') || c == '.');
}

void checkStep(const ProgramStepRecord& step) {
    FUZZ_CHECK(step.voltsTimes10 >= 0 && step.voltsTimes10 <= 999);
    FUZZ_CHECK(step.ampsTimes100 >= 0 && step.ampsTimes100 <= 999);
    FUZZ_CHECK(step.minutes >= 0 && step.minutes <= 99);
    FUZZ_CHECK(step.seconds >= 0 && step.seconds <= 99);
}

void checkPreset(const PresetRecord& preset) {
    FUZZ_CHECK(preset.voltsTimes10 >= 0 && preset.voltsTimes10 <= 999);
    FUZZ_CHECK(preset.ampsTimes100 >= 0 && preset.ampsTimes100 <= 999);
}

// What every test promises of a reply it accepts.
void checkAcceptance(std::string_view reply, const AcceptanceTest& test) {
    if (!test.accepts(reply))
        return;
    FUZZ_CHECK(reply.size() >= test.minLength);
    if (test.exactLength != 0)
        FUZZ_CHECK(reply.size() == test.exactLength);
    if (test.okAt != 0)
        FUZZ_CHECK(reply.substr(test.okAt - 1, 2) == "OK");
}

// Parses the reply as the layout of the command, with the given test; a parsed reply is one the
// test accepts, and every field read lies within its width.
void parseAs(Command command, std::string_view reply, const AcceptanceTest& test) {
    checkAcceptance(reply, test);
    switch (command) {
    case Command::Gmax:
        if (const auto r = parseGmax(reply, test)) {
            FUZZ_CHECK(test.accepts(reply));
            checkNumber(r->ratedVoltsTimes10, 999);
            checkNumber(r->ratedAmpsTimes100, 9999);
        }
        break;
    case Command::Gets:
        if (const auto r = parseGets(reply, test)) {
            FUZZ_CHECK(test.accepts(reply));
            checkNumber(r->setVoltsTimes10, 999);
            checkNumber(r->setAmpsTimes100, 999);
        }
        break;
    case Command::Getd:
        if (const auto r = parseGetd(reply, test)) {
            FUZZ_CHECK(test.accepts(reply));
            checkNumber(r->voltsTimes100, 9999);
            checkNumber(r->ampsTimes1000, 9999);
            FUZZ_CHECK(r->constantCurrent == (reply.size() >= 9 && reply[8] == '0'));
        }
        break;
    case Command::Gpal:
        if (const auto r = parseGpal(reply, test)) {
            FUZZ_CHECK(test.accepts(reply));
            checkDisplay(r->voltDisplay, 8);
            checkDisplay(r->currDisplay, 8);
            checkDisplay(r->line3Display, 8);
            checkDisplay(r->timerA, 4);
            checkDisplay(r->timerB, 4);
            checkDisplay(r->setVoltDisplay, 6);
            checkDisplay(r->setCurrDisplay, 6);
        }
        break;
    case Command::Getp:
        if (const auto r = parseGetp(reply, test)) {
            FUZZ_CHECK(test.accepts(reply));
            for (const auto& step : r->steps)
                checkStep(step);
        }
        break;
    case Command::Getm:
        if (const auto r = parseGetm(reply, test)) {
            FUZZ_CHECK(test.accepts(reply));
            for (const auto& preset : r->presets)
                checkPreset(preset);
        }
        break;
    case Command::Geep: // read by the EEPROM target
        break;
    default:
        FUZZ_CHECK(isAcknowledged(reply, test) == test.accepts(reply));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply = fuzz::bytesOf(data, size);

    // Each layout with its usual test, then with every test a call site applies to it.
    parseAs(Command::Gmax, reply, acceptance::kGmax);
    parseAs(Command::Gets, reply, acceptance::kGets);
    parseAs(Command::Getd, reply, acceptance::kGetd);
    parseAs(Command::Gpal, reply, acceptance::kGpal);
    parseAs(Command::Getp, reply, acceptance::kGetp);
    parseAs(Command::Getm, reply, acceptance::kGetm);
    parseAs(Command::Sess, reply, acceptance::kOkReply);
    for (const CallSiteInfo& site : allCallSites())
        if (site.acceptance)
            parseAs(site.command, reply, *site.acceptance);

    if (const auto govp = parseGovp(reply))
        FUZZ_CHECK(govp->limitVoltsTimes10 >= 0);
    return 0;
}
