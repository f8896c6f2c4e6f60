/*
 * Turns program steps and presets into runs of fixed-width digits and back, leaving widths and
 * ranges to the number field functions. Encoding stops at the first field out of range, while
 * decoding has no failure result.
 */
#include "protocol/program_records.h"

#include "protocol/number_fields.h"

#include <initializer_list>
#include <utility>

namespace protocol {

namespace {

// The fields' digits run together; the first refusal stops it.
Result<std::string> join(std::initializer_list<std::pair<NumberField, int>> fields) {
    std::string text;
    for (const auto& [field, units] : fields) {
        auto digits = formatField(field, units);
        if (!digits)
            return digits.refusal();
        text += *digits;
    }
    return text;
}

} // namespace

Result<std::string> encodeStep(const ProgramStepRecord& step) {
    // 12.0 V, 1.50 A and 5 min 30 s, held as 120, 150, 5 and 30, give "1201500530".
    return join({{NumberField::SetVolts, step.voltsTimes10},
                 {NumberField::SetAmperes, step.ampsTimes100},
                 {NumberField::Minutes, step.minutes},
                 {NumberField::Seconds, step.seconds}});
}

Result<std::string> encodePreset(const PresetRecord& preset) {
    return join({{NumberField::SetVolts, preset.voltsTimes10},
                 {NumberField::SetAmperes, preset.ampsTimes100}});
}

ProgramStepRecord decodeStep(std::string_view record) {
    // Positions count from 1 and follow the widths and order that encodeStep writes, so a change
    // to one must be made in both.
    return {readNumber(record, 1, 3).value_or(0), readNumber(record, 4, 3).value_or(0),
            readNumber(record, 7, 2).value_or(0), readNumber(record, 9, 2).value_or(0)};
}

PresetRecord decodePreset(std::string_view record) {
    return {readNumber(record, 1, 3).value_or(0), readNumber(record, 4, 3).value_or(0)};
}

} // namespace protocol
