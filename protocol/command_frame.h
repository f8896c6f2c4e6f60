#pragma once

#include "protocol/eeprom.h"
#include "protocol/number_fields.h"
#include "protocol/program_records.h"
#include "protocol/result.h"

#include <string>
#include <string_view>

namespace protocol {

// The 21 command words.
enum class Command {
    Gmax,
    Govp,
    Sovp,
    Gets,
    Getd,
    Gpal,
    Volt,
    Curr,
    Sout,
    Poww,
    Sess,
    Ends,
    Getp,
    Prop,
    Runp,
    Stop,
    Getm,
    Prom,
    Runm,
    Geep,
    Seep,
};

// The four capital letters of a command ("GETD").
std::string_view commandWord(Command command);

enum class Output { On, Off }; // SOUT and POWW: "0" = on, "1" = off

// A command word with its parameter, built only from typed values so the parameter always has
// its exact layout (digits, DeviceHex). The exchange routines add the address when they build
// the frame. Factories whose values can be out of range return a Result.
class Request {
public:
    static Request gmax() { return {Command::Gmax, {}}; }
    static Request govp() { return {Command::Govp, {}}; }
    static Request gets() { return {Command::Gets, {}}; }
    static Request getd() { return {Command::Getd, {}}; }
    static Request gpal() { return {Command::Gpal, {}}; }
    static Request sess() { return {Command::Sess, {}}; }
    static Request ends() { return {Command::Ends, {}}; }
    static Request getp() { return {Command::Getp, {}}; }
    static Request stop() { return {Command::Stop, {}}; }
    static Request getm() { return {Command::Getm, {}}; }
    static Request geepDump() { return {Command::Geep, {}}; }
    static Request sout(Output output);
    static Request poww(Output output);

    static Result<Request> sovp(int limitVoltsTimes10); // 0-999
    static Result<Request> volt(int voltsTimes10);      // 0-999
    static Result<Request> curr(int ampsTimes100);      // 0-999
    // Step index 0-19 (step 1 is 0) followed by the 10-character record.
    static Result<Request> prop(int stepIndex, const ProgramStepRecord& step);
    static Result<Request> runp(int cycles); // 0-9999
    // Preset 1-9 followed by the 6-character record.
    static Result<Request> prom(int preset, const PresetRecord& record);
    static Result<Request> runm(int preset); // 1-9
    static Result<Request> geepRow(int row); // 0-159
    // Rows 8-57 (ProtectedRows) are refused: no caller can write them.
    static Result<Request> seep(int row, const RowBytes& bytes);
    // The row as 8 DeviceHex characters, cell 1 first, as the recalibration program keeps it.
    static Result<Request> seep(int row, std::string_view rowText);

    Command command() const { return command_; }
    const std::string& parameter() const { return parameter_; } // 0-11 characters

private:
    Request(Command command, std::string parameter)
        : command_(command), parameter_(std::move(parameter)) {}
    static Result<Request> withField(Command command, NumberField field, int units);

    Command command_;
    std::string parameter_;
};

// CommandFrame: command word, AddrField, parameter, CR. The frame's bytes are what the exchange
// writes; a frame that could not be built does not exist, so nothing unchecked reaches a supply.
class CommandFrame {
public:
    static Result<CommandFrame> build(int address, const Request& request);
    // Passes on the refusal of a request that could not be made, so that
    // build(address, Request::volt(v)) is one step.
    static Result<CommandFrame> build(int address, const Result<Request>& request);

    Command command() const { return command_; }
    int address() const { return address_; }
    const std::string& bytes() const { return bytes_; }

private:
    CommandFrame(Command command, int address, std::string bytes)
        : command_(command), address_(address), bytes_(std::move(bytes)) {}

    Command command_;
    int address_;
    std::string bytes_;
};

} // namespace protocol
