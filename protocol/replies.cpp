#include "protocol/replies.h"

#include "protocol/number_fields.h"
#include "protocol/segment_byte.h"

namespace protocol {

namespace {

// The 20 V / 10 A model: its rating in the three-digit current field.
constexpr int kTenAmpModelVolts = 20;
constexpr int kTenAmpsInThreeDigits = 100;
constexpr int kTenAmpsTimes100 = 1000;

std::string displayAt(std::string_view reply, std::size_t first, std::size_t width) {
    return segToDigits(fieldAt(reply, first, width));
}

bool flagAt(std::string_view reply, std::size_t position, char lit) {
    return fieldAt(reply, position, 1) == std::string_view(&lit, 1);
}

} // namespace

bool isAcknowledged(std::string_view reply, const AcceptanceTest& test) {
    return test.accepts(reply);
}

std::optional<GmaxReply> parseGmax(std::string_view reply, const AcceptanceTest& test) {
    if (!test.accepts(reply))
        return std::nullopt;
    GmaxReply gmax{readNumber(reply, 1, 3), std::nullopt};
    // A 10 A rating does not fit the three-digit current field. Supplies send it either with a
    // fourth digit in the separator's place ("2001000OK", "OK" still at 8) or as "100" in the
    // three digits; the latter comes only from the 20 V model, the family's one rating above
    // 9.99 A, so "100" from a 20.x V supply reads 10 A and every other rating as it stands.
    const bool fourDigitCurrent = reply.size() > 6 && reply[6] >= '0' && reply[6] <= '9';
    if (fourDigitCurrent) {
        gmax.ratedAmpsTimes100 = readNumber(reply, 4, 4);
    } else {
        gmax.ratedAmpsTimes100 = readNumber(reply, 4, 3);
        const bool twentyVoltModel =
            gmax.ratedVoltsTimes10 && *gmax.ratedVoltsTimes10 / 10 == kTenAmpModelVolts;
        if (twentyVoltModel && gmax.ratedAmpsTimes100 == kTenAmpsInThreeDigits)
            gmax.ratedAmpsTimes100 = kTenAmpsTimes100;
    }
    return gmax;
}

std::optional<GovpReply> parseGovp(std::string_view reply) {
    std::size_t i = 0;
    while (i < reply.size() && reply[i] == ' ')
        ++i;
    // Three digits are the layout; more than nine could not be a limit and would overflow.
    std::size_t digits = 0;
    int value = 0;
    for (; i < reply.size() && reply[i] >= '0' && reply[i] <= '9'; ++i, ++digits) {
        if (digits == 9)
            return std::nullopt;
        value = value * 10 + (reply[i] - '0');
    }
    if (digits == 0)
        return std::nullopt;
    return GovpReply{value};
}

std::optional<GetsReply> parseGets(std::string_view reply, const AcceptanceTest& test) {
    if (!test.accepts(reply))
        return std::nullopt;
    return GetsReply{readNumber(reply, 1, 3), readNumber(reply, 4, 3)};
}

std::optional<GetdReply> parseGetd(std::string_view reply, const AcceptanceTest& test) {
    if (!test.accepts(reply))
        return std::nullopt;
    return GetdReply{readNumber(reply, 1, 4), readNumber(reply, 5, 4), flagAt(reply, 9, '0')};
}

std::optional<GpalReply> parseGpal(std::string_view reply, const AcceptanceTest& test) {
    if (!test.accepts(reply))
        return std::nullopt;
    GpalReply panel;
    panel.voltDisplay = displayAt(reply, 1, 8);
    panel.currDisplay = displayAt(reply, 10, 8);
    panel.line3Display = displayAt(reply, 19, 8);
    panel.timerA = displayAt(reply, 28, 4);
    panel.timerB = displayAt(reply, 32, 4);
    panel.timerLit = flagAt(reply, 36, '0');
    panel.setVoltDisplay = displayAt(reply, 40, 6);
    panel.ccLamp = flagAt(reply, 46, '0');
    panel.setCurrDisplay = displayAt(reply, 49, 6);
    panel.lockLamp = flagAt(reply, 63, '0');
    panel.outputOff = flagAt(reply, 66, '1');
    return panel;
}

std::optional<GetpReply> parseGetp(std::string_view reply, const AcceptanceTest& test) {
    if (!test.accepts(reply))
        return std::nullopt;
    GetpReply program;
    for (int k = 0; k < kProgramSteps; ++k)
        program.steps[k] = decodeStep(fieldAt(reply, k * 11 + 1, kProgramStepRecordLength));
    return program;
}

std::optional<GetmReply> parseGetm(std::string_view reply, const AcceptanceTest& test) {
    if (!test.accepts(reply))
        return std::nullopt;
    GetmReply memory;
    for (int k = 0; k < kPresets; ++k)
        memory.presets[k] = decodePreset(fieldAt(reply, k * 7 + 1, kPresetRecordLength));
    return memory;
}

} // namespace protocol
