// The fixed-width number fields of replies and the program and preset records read from them:
// every field place and width over any reply, so no read goes past its end and no garbled field
// becomes a value.
// fuzz-links: protocol

#include "fuzz/fuzz_check.h"
#include "protocol/number_fields.h"
#include "protocol/program_records.h"

#include <string_view>

using namespace protocol;

namespace {

constexpr std::size_t kWidestField = 11; // wider than any field, and than readNumber reads

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply = fuzz::bytesOf(data, size);
    for (std::size_t width = 0; width <= kWidestField; ++width) {
        long long limit = 1; // 10 to the power of the width
        for (std::size_t w = 0; w < width; ++w)
            limit *= 10;
        for (std::size_t first = 0; first <= reply.size() + 1; ++first) {
            const std::string_view field = fieldAt(reply, first, width);
            FUZZ_CHECK(field.size() <= width);
            if (!field.empty())
                FUZZ_CHECK(field.data() == reply.data() + first - 1);
            const auto number = readNumber(reply, first, width);
            if (!number)
                continue;
            // A value comes only from a whole field of digits with blanks around them.
            FUZZ_CHECK(field.size() == width && width <= 9);
            FUZZ_CHECK(*number >= 0 && *number < limit);
            const auto begin = field.find_first_not_of(' ');
            const auto end = field.find_last_not_of(' ');
            FUZZ_CHECK(begin != std::string_view::npos);
            for (std::size_t i = begin; i <= end; ++i)
                FUZZ_CHECK(isDigit(field[i]));
        }
    }

    const ProgramStepRecord step = decodeStep(reply);
    FUZZ_CHECK(step.voltsTimes10 >= 0 && step.voltsTimes10 <= 999);
    FUZZ_CHECK(step.ampsTimes100 >= 0 && step.ampsTimes100 <= 999);
    FUZZ_CHECK(step.minutes >= 0 && step.minutes <= 99);
    FUZZ_CHECK(step.seconds >= 0 && step.seconds <= 99);
    const PresetRecord preset = decodePreset(reply);
    FUZZ_CHECK(preset.voltsTimes10 >= 0 && preset.voltsTimes10 <= 999);
    FUZZ_CHECK(preset.ampsTimes100 >= 0 && preset.ampsTimes100 <= 999);
    // A record that is valid encodes back to the characters it was read from.
    if (const auto again = encodeStep(step);
        again && reply.size() == kProgramStepRecordLength &&
        reply.find_first_not_of("0123456789") == std::string_view::npos)
        FUZZ_CHECK(*again == reply);
    return 0;
}
