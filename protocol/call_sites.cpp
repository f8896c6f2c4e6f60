/*
 * Holds one constant table with the exchange settings of every place that sends a command, and
 * hands out single rows or the whole of it. A row is found by position, not by searching: the
 * enumerator's number is the index, so table and enumeration have to change together. The same
 * command stands in several rows because the wait, the tries and the test depend on the place that
 * sends it. Tries multiply the wait: CalDumpGeep, with 3 tries of 3000 ms, can spend 9 s waiting
 * for characters.
 */
#include "protocol/call_sites.h"

#include <array>

namespace protocol {

namespace {

using namespace std::chrono_literals;
using C = Command;
using S = CallSite;
namespace a = acceptance;
// Marks a row without an acceptance test. This differs from a default AcceptanceTest, which is a
// test that accepts every reply, the empty one included. Code that uses a row has to check that
// the optional holds a test before applying it.
constexpr std::optional<AcceptanceTest> kNone = std::nullopt;

// In the order of the enumeration; a test checks that every entry stands at its own place.
const std::array kCallSites{
    CallSiteInfo{S::ConnectGmax, C::Gmax, 10, 200ms, 1, a::kGmax},
    CallSiteInfo{S::ConnectGovp, C::Govp, 4, 150ms, 1, kNone},
    CallSiteInfo{S::ConnectSess, C::Sess, 3, 200ms, 1, a::kOkReply},
    CallSiteInfo{S::ConnectGeepPowerOn, C::Geep, 8, 100ms, 1, a::kGeepRow},
    CallSiteInfo{S::ConnectGets, C::Gets, 13, 100ms, 1, a::kGets},
    CallSiteInfo{S::EndSessionEnds, C::Ends, 3, 200ms, 1, a::kOkReply},
    CallSiteInfo{S::PollVolt, C::Volt, 3, 100ms, 1, kNone},
    CallSiteInfo{S::PollCurr, C::Curr, 3, 100ms, 1, kNone},
    CallSiteInfo{S::PollSout, C::Sout, 3, 100ms, 1, kNone},
    CallSiteInfo{S::ExtStepVolt, C::Volt, 12, 100ms, 1, kNone},
    CallSiteInfo{S::ExtStepCurr, C::Curr, 11, 100ms, 1, kNone},
    CallSiteInfo{S::PollGpal, C::Gpal, 72, 200ms, 1, a::kGpal},
    CallSiteInfo{S::PollGetd, C::Getd, 13, 100ms, 1, a::kGetd},
    CallSiteInfo{S::SettingSovp, C::Sovp, 3, 200ms, 1, kNone},
    CallSiteInfo{S::SettingGovp, C::Govp, 4, 200ms, 1, kNone},
    CallSiteInfo{S::SettingPoww, C::Poww, 4, 200ms, 1, kNone},
    CallSiteInfo{S::ReadProgram, C::Getp, 223, 1400ms, 2, a::kGetp},
    CallSiteInfo{S::ReadPresets, C::Getm, 66, 400ms, 2, a::kGetm},
    CallSiteInfo{S::SaveProgramStep, C::Prop, 3, 300ms, 1, kNone},
    CallSiteInfo{S::SavePreset, C::Prom, 3, 200ms, 1, kNone},
    CallSiteInfo{S::RunProgramStep, C::Prop, 3, 300ms, 1, kNone},
    CallSiteInfo{S::RunProgram, C::Runp, 3, 200ms, 2, a::kRunOrStop},
    CallSiteInfo{S::StopProgram, C::Stop, 3, 200ms, 4, a::kRunOrStop},
    CallSiteInfo{S::RunPresetStore, C::Prom, 3, 200ms, 4, a::kPresetStoreOrRun},
    CallSiteInfo{S::RunPresetRecall, C::Runm, 3, 200ms, 4, a::kPresetStoreOrRun},
    CallSiteInfo{S::ScanGmax, C::Gmax, 10, 200ms, 1, a::kGmax},
    CallSiteInfo{S::RosterGmax, C::Gmax, 13, 100ms, 1, a::kGmaxRatings},
    CallSiteInfo{S::RosterGovp, C::Govp, 4, 150ms, 1, kNone},
    CallSiteInfo{S::MultiPollGetd, C::Getd, 13, 100ms, 1, a::kGetd},
    CallSiteInfo{S::MultiSetVolt, C::Volt, 3, 100ms, 1, kNone},
    CallSiteInfo{S::MultiSetCurr, C::Curr, 3, 100ms, 1, kNone},
    CallSiteInfo{S::CalStartSess, C::Sess, 3, 200ms, 1, kNone},
    CallSiteInfo{S::CalIdentifyGmax, C::Gmax, 9, 200ms, 1, a::kGmax},
    CallSiteInfo{S::CalSerialGeep, C::Geep, 11, 100ms, 1, a::kGeepRow},
    CallSiteInfo{S::CalRowGeep, C::Geep, 8, 100ms, 4, a::kGeepRow},
    CallSiteInfo{S::CalDumpGeep, C::Geep, 1443, 3000ms, 3, a::kGeepDump},
    CallSiteInfo{S::CalWizardSout, C::Sout, 3, 100ms, 1, kNone},
    CallSiteInfo{S::CalWizardCurr, C::Curr, 2, 100ms, 1, kNone},
    CallSiteInfo{S::CalSetVolt, C::Volt, 2, 100ms, 1, a::kNotEmpty},
    CallSiteInfo{S::CalStepVolt, C::Volt, 2, 200ms, 1, kNone},
    CallSiteInfo{S::CalGridVolt, C::Volt, 2, 300ms, 1, kNone},
    CallSiteInfo{S::CalSetCurr, C::Curr, 2, 100ms, 1, a::kNotEmpty},
    CallSiteInfo{S::CalStepCurr, C::Curr, 2, 200ms, 1, kNone},
    CallSiteInfo{S::CalGridCurr, C::Curr, 2, 300ms, 1, kNone},
    CallSiteInfo{S::CalGetd, C::Getd, 12, 100ms, 1, a::kNotEmpty},
    CallSiteInfo{S::CalSettleGetd, C::Getd, 12, 200ms, 1, a::kNotEmpty},
    CallSiteInfo{S::CalCurrentPointGetd, C::Getd, 12, 100ms, 1, a::kGetdCurrentReading},
    CallSiteInfo{S::CalVerifyCurrentGetd, C::Getd, 12, 100ms, 1, a::kGetd},
    CallSiteInfo{S::CalCorrectSeep, C::Seep, 2, 200ms, 1, kNone},
    CallSiteInfo{S::CalBaseDataSeep, C::Seep, 2, 500ms, 11, a::kOkReply},
    CallSiteInfo{S::CalSerialSeep, C::Seep, 2, 200ms, 2, a::kNotEmpty},
    CallSiteInfo{S::CalEditorSeep, C::Seep, 3, 600ms, 4, a::kOkReply},
    CallSiteInfo{S::CalDefineSout, C::Sout, 3, 200ms, 1, kNone},
    CallSiteInfo{S::CalEnds, C::Ends, 3, 200ms, 1, kNone},
};

} // namespace

// Indexes the table with the enumerator's number: ReadProgram is number 16, so it gets the
// seventeenth row (GETP, 223 characters, 1400 ms, 2 tries). at() throws when a row is missing at
// the end, but two swapped rows would go unnoticed here and give a caller the other's settings.
// The reference is to the table itself and stays valid while the program runs.
const CallSiteInfo& callSite(CallSite site) {
    return kCallSites.at(static_cast<std::size_t>(site));
}

// The span refers to the table without copying it, and its length follows the number of rows, so a
// loop over it takes in added rows.
std::span<const CallSiteInfo> allCallSites() {
    return kCallSites;
}

} // namespace protocol
