/*
 * Checks the table of call sites, which gives for each place that talks to the device the command,
 * the reply length to wait for, the timeout, the number of tries and, for some, an acceptance
 * test. The first test walks the whole table for consistency with itself. The second pins the
 * numbers of selected exchanges.
 */
#include "protocol/call_sites.h"

#include <gtest/gtest.h>

namespace protocol {
namespace {

using namespace std::chrono_literals;

TEST(CallSitesTest, EveryEntryAtItsPlaceAndAbleToPassItsOwnTest) {
    const auto sites = allCallSites();
    // The expected count comes from CalEnds, so this holds only while CalEnds is the last
    // enumerator with an entry.
    ASSERT_EQ(sites.size(), static_cast<std::size_t>(CallSite::CalEnds) + 1);
    for (std::size_t i = 0; i < sites.size(); ++i) {
        const CallSiteInfo& site = sites[i];
        // Entries have to stand in enum order, because a site's value is also its index.
        EXPECT_EQ(static_cast<std::size_t>(site.site), i);
        EXPECT_GE(site.tries, 1) << i;
        EXPECT_GT(site.timeout, 0ms) << i;
        if (!site.acceptance)
            continue;
        // A reply of exactly the awaited length must be able to pass, or the site could only
        // ever succeed by luck of timing.
        const AcceptanceTest& test = *site.acceptance;
        EXPECT_GE(site.awaited, static_cast<int>(test.minLength)) << i;
        // okAt counts from 1 and marks the O, so the K needs one character more: "OK" at 70 needs
        // a wait of at least 71.
        EXPECT_GE(site.awaited, static_cast<int>(test.okAt + 1)) << i;
        // Zero means that the test asks for no exact length.
        if (test.exactLength != 0) {
            EXPECT_EQ(site.awaited, static_cast<int>(test.exactLength)) << i;
        }
    }
}

TEST(CallSitesTest, TimingOfTheLongAndRepeatedExchanges) {
    const struct {
        CallSite site;
        Command command;
        int awaited;
        std::chrono::milliseconds timeout;
        int tries;
    } cases[] = {
        {CallSite::PollGetd, Command::Getd, 13, 100ms, 1},
        {CallSite::PollGpal, Command::Gpal, 72, 200ms, 1},
        {CallSite::ConnectGovp, Command::Govp, 4, 150ms, 1},
        {CallSite::ExtStepVolt, Command::Volt, 12, 100ms, 1},
        {CallSite::ReadProgram, Command::Getp, 223, 1400ms, 2},
        {CallSite::ReadPresets, Command::Getm, 66, 400ms, 2},
        {CallSite::StopProgram, Command::Stop, 3, 200ms, 4},
        {CallSite::RosterGmax, Command::Gmax, 13, 100ms, 1},
        {CallSite::CalDumpGeep, Command::Geep, 1443, 3000ms, 3},
        {CallSite::CalBaseDataSeep, Command::Seep, 2, 500ms, 11},
        {CallSite::CalEditorSeep, Command::Seep, 3, 600ms, 4},
    };
    for (const auto& c : cases) {
        const CallSiteInfo& site = callSite(c.site);
        EXPECT_EQ(site.command, c.command) << commandWord(c.command);
        EXPECT_EQ(site.awaited, c.awaited) << commandWord(c.command);
        EXPECT_EQ(site.timeout, c.timeout) << commandWord(c.command);
        EXPECT_EQ(site.tries, c.tries) << commandWord(c.command);
    }
}

} // namespace
} // namespace protocol
