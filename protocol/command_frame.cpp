/*
 * Builds commands in two stages. A Request factory first turns typed values into the fixed-width
 * parameter text, then CommandFrame::build puts the command word and address before it and a
 * carriage return after it. A value that does not fit its field stops the first stage with a
 * refusal, which the second build overload hands on unchanged, so callers need to check only the
 * final result.
 */
#include "protocol/command_frame.h"

#include "protocol/addr_field.h"
#include "protocol/device_hex.h"
#include "protocol/number_fields.h"

#include <array>

namespace protocol {

namespace {

// Indexed by the number of the Command, so the words have to keep the order of that enumeration. A
// new command needs its word at the same place and a larger array size.
constexpr std::array<std::string_view, 21> kWords{
    "GMAX", "GOVP", "SOVP", "GETS", "GETD", "GPAL", "VOLT", "CURR", "SOUT", "POWW", "SESS",
    "ENDS", "GETP", "PROP", "RUNP", "STOP", "GETM", "PROM", "RUNM", "GEEP", "SEEP",
};

std::string outputFlag(Output output) {
    return output == Output::On ? "0" : "1";
}

} // namespace

std::string_view commandWord(Command command) {
    return kWords.at(static_cast<std::size_t>(command));
}

Request Request::sout(Output output) {
    return {Command::Sout, outputFlag(output)};
}
Request Request::poww(Output output) {
    return {Command::Poww, outputFlag(output)};
}

// Shared path of the factories whose parameter is a single number: formatField checks the range
// and pads with zeros, so volt(75) gives "075".
Result<Request> Request::withField(Command command, NumberField field, int units) {
    auto digits = formatField(field, units);
    if (!digits)
        return digits.refusal();
    return Request(command, *digits);
}

Result<Request> Request::sovp(int limitVoltsTimes10) {
    return withField(Command::Sovp, NumberField::SetVolts, limitVoltsTimes10);
}
Result<Request> Request::volt(int voltsTimes10) {
    return withField(Command::Volt, NumberField::SetVolts, voltsTimes10);
}
Result<Request> Request::curr(int ampsTimes100) {
    return withField(Command::Curr, NumberField::SetAmperes, ampsTimes100);
}
Result<Request> Request::runp(int cycles) {
    return withField(Command::Runp, NumberField::Cycles, cycles);
}
Result<Request> Request::runm(int preset) {
    return withField(Command::Runm, NumberField::Preset, preset);
}
Result<Request> Request::geepRow(int row) {
    return withField(Command::Geep, NumberField::EepromRow, row);
}

// The index and the record are checked separately and joined only when both are good; a bad index
// is reported first.
Result<Request> Request::prop(int stepIndex, const ProgramStepRecord& step) {
    auto index = formatField(NumberField::StepIndex, stepIndex);
    if (!index)
        return index.refusal();
    auto record = encodeStep(step);
    if (!record)
        return record.refusal();
    return Request(Command::Prop, *index + *record);
}

Result<Request> Request::prom(int preset, const PresetRecord& record) {
    auto number = formatField(NumberField::Preset, preset);
    if (!number)
        return number.refusal();
    auto fields = encodePreset(record);
    if (!fields)
        return fields.refusal();
    return Request(Command::Prom, *number + *fields);
}

// Goes through the text overload so that both forms meet the same row checks. The encoded string
// is a temporary, but it lives until the call returns, and the Request keeps its own copy.
Result<Request> Request::seep(int row, const RowBytes& bytes) {
    return seep(row, DeviceHex::encode(bytes));
}

Result<Request> Request::seep(int row, std::string_view rowText) {
    auto number = formatField(NumberField::EepromRow, row);
    if (!number)
        return number.refusal();
    // Tested before the data, so a protected row is refused whatever its text holds.
    if (ProtectedRows.contains(row))
        return Refusal{RefusalKind::OutOfRange, "EEPROM row " + std::to_string(row) +
                                                    " is protected: rows 8-57 are never written"};
    if (rowText.size() != kRowTextLength)
        return Refusal{RefusalKind::BadLength,
                       "EEPROM row data must be 8 DeviceHex characters, not " +
                           std::to_string(rowText.size())};
    // The length test alone would let through 8 characters that do not stand for bytes, such as
    // "0000000A".
    if (!DeviceHex::isValid(rowText))
        return Refusal{RefusalKind::BadCharacter,
                       "EEPROM row data holds a character other than 0-9 : ; < = > ?"};
    return Request(Command::Seep, *number + std::string(rowText));
}

// Volt with 125 tenths at address 13 becomes "VOLT", "0=", "125" and CR. The address is checked
// here, not in the Request, so one Request can be built into frames for several addresses.
Result<CommandFrame> CommandFrame::build(int address, const Request& request) {
    auto field = addrField(address);
    if (!field)
        return field.refusal();
    std::string bytes(commandWord(request.command()));
    bytes += *field;
    bytes += request.parameter();
    bytes += '\r';
    return CommandFrame(request.command(), address, std::move(bytes));
}

Result<CommandFrame> CommandFrame::build(int address, const Result<Request>& request) {
    if (!request)
        return request.refusal();
    return build(address, *request);
}

} // namespace protocol
