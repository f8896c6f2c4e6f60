/*
 * Checks how replies from the device are judged and read. An acceptance test first looks at length
 * and at where "OK" stands, and the parse functions then take their fields from fixed positions.
 * Fields that are no number stay empty in an accepted reply, so a parse can succeed with some
 * values absent. Helper functions build full-length GETP, GETM and GPAL replies for the tests to
 * alter.
 */
#include "protocol/replies.h"

#include <gtest/gtest.h>

#include <string>

namespace protocol {
namespace {

// A GETP reply of 20 records, the first one given, the others zero, each with its separator.
std::string getpReply(const std::string& firstRecord) {
    std::string reply = firstRecord + ",";
    for (int k = 1; k < 20; ++k)
        reply += "0000000000,";
    // 20 records of ten digits and a separator make 220 characters, so the whole reply has 223.
    return reply + "OK\r";
}

// Nine presets of six digits and a separator make 63 characters, which puts "OK" at 64. The first
// preset differs from the rest so that a shift would show.
std::string getmReply() {
    std::string reply = "050000,";
    for (int k = 1; k < 9; ++k)
        reply += "123456,";
    return reply + "OK\r";
}

// A GPAL reply: blanks everywhere but the given fields, "OK" at 70.
std::string gpalReply(std::initializer_list<std::pair<std::size_t, std::string>> fields) {
    // 69 blanks put the O at position 70, counted from 1.
    std::string reply(69, ' ');
    reply += "OK\r";
    // Positions are given from 1 and replace counts from 0, hence the minus one. Each text
    // overwrites as many blanks as it has characters, so "OK" stays at its place.
    for (const auto& [first, text] : fields)
        reply.replace(first - 1, text.size(), text);
    return reply;
}

// The tests differ in strictness. GETP needs its exact length, GETM ignores what follows a
// well-placed "OK", and GETS needs the tenth character where GMAX is content with nine. For RUNP
// the carriage return has to be there, while kOkReply and kPresetStoreOrRun take a bare "OK".
TEST(AcceptanceTest, EachReplyAcceptedExactlyByItsTest) {
    const std::string getp = getpReply("1201500230");
    const std::string getm = getmReply();
    const struct {
        const char* what;
        AcceptanceTest test;
        std::string reply;
        bool accepted;
    } cases[] = {
        {"GETP 223", acceptance::kGetp, getp, true},
        {"GETP 222 ending in OK", acceptance::kGetp, getp.substr(0, 222), false},
        {"GETP 224", acceptance::kGetp, getp + "X", false},
        {"GETP 222 shifted", acceptance::kGetp, getp.substr(1), false},
        {"GETP without OK", acceptance::kGetp, getp.substr(0, 220) + "KO\r", false},
        {"GETM", acceptance::kGetm, getm, true},
        {"GETM with junk after OK", acceptance::kGetm, getm + "junk,OK\r", true},
        {"GETM OK misplaced", acceptance::kGetm, "," + getm, false},
        {"GETM short", acceptance::kGetm, getm.substr(0, 64), false},
        {"GMAX", acceptance::kGmax, "400500,OK\r", true},
        {"GMAX nine awaited", acceptance::kGmax, "400500,OK", true},
        {"GMAX OK at 7", acceptance::kGmax, "400500OK\r", false},
        {"GMAX roster 6", acceptance::kGmaxRatings, "400500", true},
        {"GMAX roster 5", acceptance::kGmaxRatings, "40050", false},
        {"GETD", acceptance::kGetd, "123415000,OK\r", true},
        {"GETD empty", acceptance::kGetd, "", false},
        {"GETS 10", acceptance::kGets, "123150,OK\r", true},
        {"GETS 9", acceptance::kGets, "123150,OK", false},
        {"OK", acceptance::kOkReply, "OK\r", true},
        {"OK without CR", acceptance::kOkReply, "OK", true},
        {"O", acceptance::kOkReply, "O", false},
        {"NO", acceptance::kOkReply, "NOK\r", false},
        {"RUNP 2", acceptance::kRunOrStop, "OK", false},
        {"RUNP 3", acceptance::kRunOrStop, "OK\r", true},
        {"RUNM 2", acceptance::kPresetStoreOrRun, "OK", true},
        {"not empty", acceptance::kNotEmpty, "1", true},
        {"empty", acceptance::kNotEmpty, "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.test.accepts(c.reply), c.accepted) << c.what;
}

TEST(RepliesTest, GmaxRatings) {
    auto gmax = parseGmax("400500,OK\r");
    ASSERT_TRUE(gmax);
    EXPECT_EQ(gmax->ratedVoltsTimes10, 400);
    EXPECT_EQ(gmax->ratedAmpsTimes100, 500);
    // The default test wants "OK" at 8; the six rating digits alone pass only with kGmaxRatings.
    EXPECT_FALSE(parseGmax("400500"));
    // A 10 A rating takes four digits; its last one stands where the separator would.
    auto tenAmps = parseGmax("2001000OK\r");
    // Read as three digits, these amperes would be 100 instead of 1000.
    ASSERT_TRUE(tenAmps);
    EXPECT_EQ(tenAmps->ratedVoltsTimes10, 200);
    EXPECT_EQ(tenAmps->ratedAmpsTimes100, 1000);
    // The roster load accepts 6 characters; a garbled rating is no number, not a wrong one.
    auto roster = parseGmax("4a0500", acceptance::kGmaxRatings);
    ASSERT_TRUE(roster);
    EXPECT_EQ(roster->ratedVoltsTimes10, std::nullopt);
    EXPECT_EQ(roster->ratedAmpsTimes100, 500);
}

// Both forms of the 10 A rating, and the three-digit "100" read as 10 A only for the 20 V
// model: every other rating reads as the field layout says.
TEST(RepliesTest, GmaxTenAmpForms) {
    // A three-digit field cannot hold 1000, so "100" is read as 1000 when the volts lie from 200
    // to 209; 199 and 210 are the first values outside. If the volts are unreadable the rule does
    // not apply and 100 stays 100.
    const struct {
        const char* reply;
        std::optional<int> volts;
        std::optional<int> amps;
    } cases[] = {
        {"200100,OK\r", 200, 1000}, // three-digit form of 20 V / 10 A
        {"2001000OK\r", 200, 1000}, // four-digit form
        {"205100,OK\r", 205, 1000}, // 20.5 V: still the 20 V model
        {"209100,OK\r", 209, 1000},         {"210100,OK\r", 210, 100}, // 21 V: 1 A as written
        {"199100,OK\r", 199, 100},          {"400100,OK\r", 400, 100},
        {"200099,OK\r", 200, 99},           {"200500,OK\r", 200, 500},
        {"600330,OK\r", 600, 330},          {"2000100OK\r", 200, 100}, // four digits say 1 A
        {"2a0100,OK\r", std::nullopt, 100}, {"200a00,OK\r", 200, std::nullopt},
    };
    for (const auto& c : cases) {
        // Adds the reply to the message of any failure below, as the table has no case names.
        SCOPED_TRACE(c.reply);
        const auto gmax = parseGmax(c.reply);
        ASSERT_TRUE(gmax);
        EXPECT_EQ(gmax->ratedVoltsTimes10, c.volts);
        EXPECT_EQ(gmax->ratedAmpsTimes100, c.amps);
    }
    // The roster's six characters follow the same rule.
    const auto roster = parseGmax("200100", acceptance::kGmaxRatings);
    ASSERT_TRUE(roster);
    EXPECT_EQ(roster->ratedAmpsTimes100, 1000);
}

// The number starts the reply and may have one to three digits here, so its end is found from the
// text and not from a fixed width. A leading blank is skipped. Ten digits give no limit, although
// 1234567890 would fit a 32-bit int.
TEST(RepliesTest, GovpLeadingNumber) {
    const struct {
        const char* reply;
        std::optional<int> limit;
    } cases[] = {{"405,OK\r", 405},
                 {"405", 405},
                 {"405\r", 405},
                 {" 41,", 41},
                 {"4", 4},
                 {"", std::nullopt},
                 {"OK\r", std::nullopt},
                 {"1234567890", std::nullopt}};
    for (const auto& c : cases) {
        auto govp = parseGovp(c.reply);
        // A failed parse is turned into nullopt so that one comparison serves both outcomes.
        EXPECT_EQ(govp ? std::optional(govp->limitVoltsTimes10) : std::nullopt, c.limit)
            << '"' << c.reply << '"';
    }
}

// Set values are coarser than the GETD readings: "123" is 12.3 V in tenths and "150" is 1.50 A in
// hundredths.
TEST(RepliesTest, GetsSetValues) {
    auto gets = parseGets("123150,OK\r");
    ASSERT_TRUE(gets);
    EXPECT_EQ(gets->setVoltsTimes10, 123);
    EXPECT_EQ(gets->setAmpsTimes100, 150);
    EXPECT_FALSE(parseGets("123150,OK"));
}

// The first four digits are hundredths of a volt and the next four thousandths of an ampere, so
// "12341500" is 12.34 V and 1.500 A. The ninth character gives the mode, and just '0' means
// constant current; '1' and ':' both read as false.
TEST(RepliesTest, GetdReadingsAndMode) {
    const struct {
        const char* reply;
        bool constantCurrent;
    } modes[] = {{"123415000,OK\r", true}, {"123415001,OK\r", false}, {"12341500:,OK\r", false}};
    for (const auto& c : modes) {
        auto getd = parseGetd(c.reply);
        ASSERT_TRUE(getd) << c.reply;
        EXPECT_EQ(getd->voltsTimes100, 1234);
        EXPECT_EQ(getd->ampsTimes1000, 1500);
        EXPECT_EQ(getd->constantCurrent, c.constantCurrent);
    }
    EXPECT_FALSE(parseGetd("123415000OK\r")); // "OK" at 10
    // The recalibration readings take any non-empty reply; a field cut short is no number.
    auto partial = parseGetd("123415", acceptance::kNotEmpty);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->voltsTimes100, 1234);
    // The ampere field needs positions 5 to 8 and the reply ends at 6, so "15" must not be taken
    // for a reading.
    EXPECT_EQ(partial->ampsTimes1000, std::nullopt);
    // A missing mode character reads as false, so false alone does not prove that the device
    // reported another mode.
    EXPECT_FALSE(partial->constantCurrent);
}

TEST(RepliesTest, GpalDisplaysAndTimer) {
    // Every displayed character takes two device hex characters, so "3?" four times reads "0000".
    // The high bit of a pair adds the decimal point: "06" is "1" and "86" is "1.". The leading
    // "00" of the voltage display is blank and leaves no character in "12.5".
    auto panel = parseGpal(gpalReply({{1, "0006=;6="},  // 12.5
                                      {10, "86076=3?"}, // 1.750
                                      {19, "3?3?3?3?"}, // 0000
                                      {28, "065;"},     // 12
                                      {32, "3?6="},     // 05
                                      {36, "0"},
                                      {40, "06=;3?"},    // 12.0
                                      {49, "865;6="}})); // 1.25
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->voltDisplay, "12.5");
    EXPECT_EQ(panel->currDisplay, "1.750");
    EXPECT_EQ(panel->line3Display, "0000");
    EXPECT_EQ(panel->timerA, "12");
    EXPECT_EQ(panel->timerB, "05");
    EXPECT_TRUE(panel->timerLit);
    EXPECT_EQ(panel->setVoltDisplay, "12.0");
    EXPECT_EQ(panel->setCurrDisplay, "1.25");
    EXPECT_FALSE(parseGpal(" " + gpalReply({})));        // "OK" at 71
    EXPECT_TRUE(parseGpal(gpalReply({}).substr(0, 71))); // no CR, "OK" in its place
}

TEST(RepliesTest, GpalFlagsLitOnlyForTheirOneCharacter) {
    const struct {
        char flag;
        bool lampLit;
        bool outputOff;
    } cases[] = {{'0', true, false}, {'1', false, true}, {':', false, false}, {'?', false, false}};
    for (const auto& c : cases) {
        const std::string f(1, c.flag);
        // All four flags get the same character, so one reply shows the opposite senses: '0'
        // lights the three lamps, '1' marks the output as off, and other characters do neither.
        auto panel = parseGpal(gpalReply({{36, f}, {46, f}, {63, f}, {66, f}}));
        ASSERT_TRUE(panel) << c.flag;
        EXPECT_EQ(panel->timerLit, c.lampLit) << c.flag;
        EXPECT_EQ(panel->ccLamp, c.lampLit) << c.flag;
        EXPECT_EQ(panel->lockLamp, c.lampLit) << c.flag;
        EXPECT_EQ(panel->outputOff, c.outputOff) << c.flag;
    }
}

TEST(RepliesTest, GetpSteps) {
    auto program = parseGetp(getpReply("1234500530"));
    ASSERT_TRUE(program);
    // A record splits into widths of 3, 3, 2 and 2: 123, 450, 05 and 30.
    EXPECT_EQ(program->steps[0], (ProgramStepRecord{123, 450, 5, 30}));
    EXPECT_EQ(program->steps[19], ProgramStepRecord{});
    EXPECT_FALSE(parseGetp(getpReply("1234500530").substr(0, 222)));
    // One character too many is refused as well, since GETP asks for exactly 223.
    EXPECT_FALSE(parseGetp(getpReply("1234500530") + "\r"));
}

TEST(RepliesTest, GetmPresetsWhateverFollowsTheOk) {
    auto memory = parseGetm(getmReply() + "junk");
    ASSERT_TRUE(memory);
    EXPECT_EQ(memory->presets[0], (PresetRecord{50, 0}));
    // The ninth preset starts at position 57, after eight records of seven characters.
    EXPECT_EQ(memory->presets[8], (PresetRecord{123, 456}));
}

TEST(RepliesTest, Acknowledgement) {
    EXPECT_TRUE(isAcknowledged("OK\r"));
    EXPECT_FALSE(isAcknowledged(""));
    // kRunOrStop needs three characters, so this "OK" fails for want of its carriage return.
    EXPECT_FALSE(isAcknowledged("OK", acceptance::kRunOrStop));
}

} // namespace
} // namespace protocol
