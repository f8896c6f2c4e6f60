/*
 * Emulates one supply: turns a command word and its parameter into reply text and keeps the state
 * those commands change. respond() takes the lock, brings a running program up to date, has
 * answer() act on the request, then alters the reply as the fault plan asks. Set values from
 * commands, presets, program steps and settings pass through setVoltage() and setCurrent(), which
 * clip them and latch the EEPROM corrections. Output and readings are worked out from those values
 * on demand. No timer drives the program, so members that depend on it call advance() first;
 * private helpers leave locking to their caller.
 */
#include "emulators/supply_model.h"

#include "emulators/device_hex.h"

#include <algorithm>
#include <cmath>

namespace emulators {

namespace {

// A word has to be listed here as well as handled in answer(): respond() checks this list first
// and leaves any other word unanswered as an unknown command.
constexpr std::string_view kWords[] = {"GMAX", "GOVP", "SOVP", "GETS", "GETD", "GPAL", "VOLT",
                                       "CURR", "SOUT", "POWW", "SESS", "ENDS", "GETP", "PROP",
                                       "RUNP", "STOP", "GETM", "PROM", "RUNM", "GEEP", "SEEP"};

bool isCommandWord(std::string_view word) {
    return std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords);
}

// Set values may go a little above the rating: the recalibration walk of the 3.3 A model
// sets 3.36 A.
constexpr double kSetHeadroom = 1.05;

// Rounds instead of truncating, because decimal fractions are inexact in binary: 2.3 * 100 comes
// out just below 230 and would be cut to 229.
int scaled(double value, double factor) {
    return static_cast<int>(std::lround(value * factor));
}

} // namespace

// eeprom_ is built from kind_, which works because the header declares kind_ first. Without a
// configured serial number, address 7 gives "EMU07".
SupplyModel::SupplyModel(const SupplyConfig& config)
    : address_(config.address), ratedVolts_(config.ratedVolts), ratedAmps_(config.ratedAmps),
      kind_(kindForRating(config.ratedVolts)),
      eeprom_(kind_, config.settings.serialNumber.value_or("EMU" + zeroPadded(config.address, 2))) {
    // The default gains and the limit have to be in place before applyLocked(), which may replace
    // them and ends by setting voltage and current with them.
    voltsPerCount_ = defaultGain(kind_, CalTable::Voltage);
    ampsPerCount_ = defaultGain(kind_, CalTable::Current);
    // Until SOVP sets one, the limit lies as far above the rating as set values may go.
    uvlDeciVolts_ = std::min(999, scaled(ratedVolts_ * kSetHeadroom, 10));
    faults_ = config.faults;
    // Here the output setting also becomes the stored power-on state, which the next step reads
    // back. A later apply() changes only the present output.
    if (config.settings.outputOn)
        eeprom_.setPowerOnOutput(*config.settings.outputOn);
    outputOn_ = eeprom_.powerOnOutput();
    applyLocked(config.settings);
}

// A request with an unknown word or a malformed parameter gets no answer, only a note. The program
// is advanced to `now` first, so the command acts on the step that is due at that moment.
Response SupplyModel::respond(std::string_view word, std::string_view parameter,
                              Clock::time_point now) {
    std::lock_guard lock(mutex_);
    advance(now);
    Response response;
    if (!isCommandWord(word)) {
        response.note = "unknown command";
        return response;
    }
    bool disturbed = !faults_.empty() && faults_.appliesTo(word);
    // Only requests the plan applies to are counted. With after = 2, two of them pass undisturbed
    // and the third is the first to be disturbed.
    if (disturbed && faults_.after > 0) {
        --faults_.after;
        disturbed = false;
    }
    ReplyStyle style;
    if (disturbed) {
        // The style is handed to answer() because separators, unused characters and flags are
        // woven into the reply as it is built; the other faults work on the finished text.
        style.separator = faults_.separator.value_or(style.separator);
        style.unused = faults_.unused.value_or(style.unused);
        style.flag = faults_.gpalFlag;
        response.note = "fault: " + describe(faults_);
    }
    // A silenced supply behaves as if the request never reached it.
    std::optional<std::string> reply;
    if (!(disturbed && faults_.silence)) {
        reply = answer(word, parameter, now, style);
        // This return comes before the countdown of `times`, so a malformed request does not use
        // up one of the disturbed replies.
        if (!reply) {
            response.note = "malformed parameter";
            return response;
        }
    }
    if (disturbed) {
        if (reply) {
            response.text = disturbReply(faults_, std::move(*reply));
            response.answered = true;
            response.extraDelay = faults_.lateBy;
            response.held = faults_.hold;
            response.stalls = faults_.stalls;
        }
        // Silenced requests count here too. At times = 1 this request is the last one disturbed
        // and the whole plan is dropped; 0 never counts down, so the plan stays until it is
        // replaced.
        if (faults_.times > 0 && --faults_.times == 0)
            faults_ = {};
    } else {
        // An undisturbed request has been through answer() and an empty result has already
        // returned, so the reply holds a value here.
        response.text = std::move(*reply);
        response.answered = true;
    }
    return response;
}

// Carries out the command and builds its reply in one go; nullopt means the parameter does not
// fit. The parameter is checked before anything is changed, so a rejected request leaves the state
// as it was.
std::optional<std::string> SupplyModel::answer(std::string_view word, std::string_view parameter,
                                               Clock::time_point now, const ReplyStyle& style) {
    const std::string ok = "OK\r";
    const std::string tail = style.separator + ok;
    auto setValue = [&](auto&& apply) -> std::optional<std::string> {
        // Three digits are the usual form; the fourth makes room for currents from 10 A up, as
        // "1000" in CURR is 10.00 A.
        if (parameter.size() < 3 || parameter.size() > 4 || !isDigits(parameter))
            return std::nullopt;
        apply(digitsValue(parameter));
        return ok;
    };
    auto onOff = [&](auto&& apply) -> std::optional<std::string> {
        if (parameter != "0" && parameter != "1")
            return std::nullopt;
        // The wire code is inverted: "0" switches on and "1" switches off.
        apply(parameter == "0");
        return ok;
    };

    // Commands with a parameter.
    if (word == "SOVP")
        return setValue([&](int v) {
            // The limit is capped at 999 because GOVP reports it in three digits. Setting the
            // voltage again pulls a set value above the new limit down to it: 200 with a new limit
            // of 150 becomes 150, and raising the limit later does not bring 200 back.
            uvlDeciVolts_ = std::min(v, 999);
            setVoltage(set_.deciVolts);
        });
    if (word == "VOLT")
        return setValue([&](int v) { setVoltage(v); });
    if (word == "CURR")
        return setValue([&](int v) { setCurrent(v); });
    if (word == "SOUT")
        return onOff([&](bool on) { outputOn_ = on; });
    // Changes only the state stored for power-on; the present output stays as it is.
    if (word == "POWW")
        return onOff([&](bool on) { eeprom_.setPowerOnOutput(on); });
    if (word == "PROP") {
        if (parameter.size() != 12 || !isDigits(parameter))
            return std::nullopt;
        // Fields are index, volts, amperes, minutes and seconds: "031201500130" stores 12.0 V,
        // 1.50 A and 1 min 30 s at index 3.
        const int index = digitsValue(parameter.substr(0, 2));
        const ProgramStep step{
            digitsValue(parameter.substr(2, 3)), digitsValue(parameter.substr(5, 3)),
            digitsValue(parameter.substr(8, 2)), digitsValue(parameter.substr(10, 2))};
        // Two digits can say up to 99, so the index must be checked against the table before it is
        // used. Minutes may use their full range.
        if (index >= kProgramSteps || step.seconds > 59)
            return std::nullopt;
        program_[static_cast<std::size_t>(index)] = step;
        return ok;
    }
    if (word == "RUNP") {
        if (parameter.size() != 4 || !isDigits(parameter))
            return std::nullopt;
        startProgram(digitsValue(parameter), now);
        return ok;
    }
    if (word == "PROM") {
        if (parameter.size() != 7 || !isDigits(parameter) || parameter[0] == '0')
            return std::nullopt;
        // Presets are numbered 1 to 9 on the wire and 0 to 8 in the array, which is why "0" is
        // refused: "3050100" puts 5.0 V and 1.00 A in element 2.
        presets_[static_cast<std::size_t>(parameter[0] - '1')] =
            Preset{digitsValue(parameter.substr(1, 3)), digitsValue(parameter.substr(4, 3))};
        return ok;
    }
    if (word == "RUNM") {
        if (parameter.size() != 1 || !isDigits(parameter) || parameter[0] == '0')
            return std::nullopt;
        const Preset& preset = presets_[static_cast<std::size_t>(parameter[0] - '1')];
        // The preset is stored as sent and clipped only now, against the limits in force at
        // recall.
        setVoltage(preset.deciVolts);
        setCurrent(preset.centiAmps);
        return ok;
    }
    if (word == "GEEP") {
        // Without a parameter the reply holds each row followed by a separator; with a three-digit
        // row number it holds that row alone.
        if (parameter.empty()) {
            std::string dump;
            for (int r = 0; r < EepromImage::kRows; ++r)
                dump += eeprom_.rowText(r) + style.separator;
            return dump + ok;
        }
        if (parameter.size() != 3 || !isDigits(parameter) ||
            digitsValue(parameter) >= EepromImage::kRows)
            return std::nullopt;
        return eeprom_.rowText(digitsValue(parameter)) + tail;
    }
    if (word == "SEEP") {
        if (parameter.size() != 11 || !isDigits(parameter.substr(0, 3)) ||
            digitsValue(parameter.substr(0, 3)) >= EepromImage::kRows ||
            !isDeviceHex(parameter.substr(3)))
            return std::nullopt;
        EepromImage::Row row{};
        // Each byte takes two characters after the row number, so byte 1 comes from characters 5
        // and 6. Dereferencing relies on the hex check above.
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = *fromDeviceHex(parameter.substr(3 + 2 * i, 2));
        eeprom_.setRow(digitsValue(parameter.substr(0, 3)), row);
        return ok;
    }

    // The rest take no parameter.
    if (!parameter.empty())
        return std::nullopt;
    if (word == "GMAX")
        return gmax(style);
    if (word == "GOVP")
        return zeroPadded(uvlDeciVolts_, 3) + tail;
    if (word == "GETS")
        return setValueFields(style) + ok;
    if (word == "GETD") {
        const Measurement m = reportedLocked();
        // The caps keep both fields at four digits, so the mode digit stays in its place. 12.34 V
        // and 1.5 A in constant voltage give "123415001".
        return zeroPadded(std::min(9999, scaled(m.volts, 100)), 4) +
               zeroPadded(std::min(9999, scaled(m.amps, 1000)), 4) +
               (m.constantCurrent ? '0' : '1') + tail;
    }
    if (word == "GPAL")
        return gpal(now, style);
    if (word == "SESS" || word == "ENDS") {
        // The lock refuses no command here; it is only kept for the lock lamp and state().
        locked_ = word == "SESS";
        return ok;
    }
    if (word == "STOP") {
        // The set values stay as the last applied step left them, and the output is not switched
        // off.
        run_.running = false;
        return ok;
    }
    if (word == "GETP") {
        std::string text;
        for (const ProgramStep& s : program_)
            text += zeroPadded(s.deciVolts, 3) + zeroPadded(s.centiAmps, 3) +
                    zeroPadded(s.minutes, 2) + zeroPadded(s.seconds, 2) + style.separator;
        return text + ok;
    }
    if (word == "GETM") {
        std::string text;
        for (const Preset& p : presets_)
            text += zeroPadded(p.deciVolts, 3) + zeroPadded(p.centiAmps, 3) + style.separator;
        return text + ok;
    }
    return std::nullopt;
}

// A value above the limit is clipped, not refused. The lower of 1.05 times the rating and the
// voltage limit counts: for a 20 V supply limited to 15.0 V, 180 becomes 150.
void SupplyModel::setVoltage(int deciVolts) const {
    const int limit = std::min(scaled(ratedVolts_ * kSetHeadroom, 10), uvlDeciVolts_);
    set_.deciVolts = std::clamp(deciVolts, 0, limit);
    // The supply sets its output from the cell of the new set value as the cell holds it now;
    // a cell written later takes effect at the next set value.
    const auto cell = cellForSetValue(kind_, CalTable::Voltage, set_.deciVolts / 10.0);
    set_.voltCorrection = cell ? eeprom_.cellCounts(*cell) * voltsPerCount_ : 0.0;
}

void SupplyModel::setCurrent(int centiAmps) const {
    // A 5 A supply accepts up to 525, which is 5.25 A. The cell is looked up with the clipped
    // value, so the correction belongs to what is really set.
    set_.centiAmps = std::clamp(centiAmps, 0, scaled(ratedAmps_ * kSetHeadroom, 100));
    const auto cell = cellForSetValue(kind_, CalTable::Current, set_.centiAmps / 100.0);
    set_.ampCorrection = cell ? eeprom_.cellCounts(*cell) * ampsPerCount_ : 0.0;
}

// A program already running is dropped first, so the new one begins at step 0, cycle 1. If there
// is nothing to run, this amounts to a stop.
void SupplyModel::startProgram(int cycles, Clock::time_point now) {
    // A program whose first step lasts no time has nothing to run.
    run_ = Run{};
    if (program_[0].durationSeconds() == 0)
        return;
    run_.running = true;
    run_.cycles = cycles;
    run_.stepStart = now;
    // advance() applies a step only when it moves on to it, so the first one has to be applied
    // here.
    applyStep(0);
}

void SupplyModel::applyStep(int step) const {
    const ProgramStep& s = program_[static_cast<std::size_t>(step)];
    setVoltage(s.deciVolts);
    setCurrent(s.centiAmps);
}

// Loops because several steps may have ended since the last look. With steps of 10 s and 5 s, a
// look after 12 s finds the second step running for 2 s.
void SupplyModel::advance(Clock::time_point now) const {
    while (run_.running) {
        const auto end =
            run_.stepStart +
            std::chrono::seconds(program_[static_cast<std::size_t>(run_.step)].durationSeconds());
        if (now < end)
            return;
        // The next step starts at the planned end, not at `now`; otherwise each late look would
        // stretch the program.
        run_.stepStart = end;
        ++run_.step;
        // A step of no duration, or the end of the table, ends the cycle; a count of 0 runs
        // the program until STOP.
        if (run_.step == kProgramSteps ||
            program_[static_cast<std::size_t>(run_.step)].durationSeconds() == 0) {
            run_.step = 0;
            ++run_.cycle;
            // Cycles count from 1, so with cycles = 2 the program stops when the count reaches 3.
            // Returning before applyStep() leaves the last step's values set.
            if (run_.cycles != 0 && run_.cycle > run_.cycles) {
                run_.running = false;
                return;
            }
        }
        applyStep(run_.step);
    }
}

// Regulates into a resistive load: the set voltage holds while the load draws no more than the set
// current, otherwise the current holds and the voltage drops. With 12 V and 2 A set, 4 ohms would
// draw 3 A, so the result is 8 V at 2 A in constant current.
Measurement SupplyModel::trueOutputLocked() const {
    if (!outputOn_)
        return {};
    const double volts =
        std::max(0.0, voltOutputError_.apply(set_.deciVolts / 10.0) + set_.voltCorrection);
    const double amps =
        std::max(0.0, ampOutputError_.apply(set_.centiAmps / 100.0) + set_.ampCorrection);
    if (std::isinf(loadOhms_))
        return {volts, 0.0, false};
    // Handled apart because the division below needs a load above zero: a short takes the full set
    // current at 0 V.
    if (loadOhms_ <= 0.0)
        return {0.0, amps, true};
    if (volts / loadOhms_ <= amps)
        return {volts, volts / loadOhms_, false};
    return {amps * loadOhms_, amps, true};
}

// Reading errors are laid over the regulated output and cannot push a value below zero. The
// regulation mode is passed on unchanged.
Measurement SupplyModel::reportedLocked() const {
    Measurement m = trueOutputLocked();
    // Nothing on the terminals reads as exactly nothing, whatever the reading error.
    m.volts = m.volts > 0.0 ? std::max(0.0, voltReadError_.apply(m.volts)) : 0.0;
    m.amps = m.amps > 0.0 ? std::max(0.0, ampReadError_.apply(m.amps)) : 0.0;
    return m;
}

SupplyState SupplyModel::state() const {
    std::lock_guard lock(mutex_);
    // One reading of the clock serves both advance() and the time left, so the step and its
    // remaining seconds belong together.
    const auto now = Clock::now();
    advance(now);
    SupplyState s;
    s.setVolts = set_.deciVolts / 10.0;
    s.setAmps = set_.centiAmps / 100.0;
    s.uvl = uvlDeciVolts_ / 10.0;
    s.outputOn = outputOn_;
    s.locked = locked_;
    s.loadOhms = loadOhms_;
    s.programRunning = run_.running;
    if (run_.running) {
        s.programStep = run_.step + 1;
        s.programCycle = run_.cycle;
        const auto left =
            run_.stepStart +
            std::chrono::seconds(program_[static_cast<std::size_t>(run_.step)].durationSeconds()) -
            now;
        // Rounded up, so a running step shows at least 1: with 0.2 s to go it still says 1.
        s.stepSecondsLeft = static_cast<int>(std::chrono::ceil<std::chrono::seconds>(left).count());
    }
    return s;
}

Measurement SupplyModel::trueOutput() const {
    std::lock_guard lock(mutex_);
    advance(Clock::now());
    return trueOutputLocked();
}

Measurement SupplyModel::reported() const {
    std::lock_guard lock(mutex_);
    advance(Clock::now());
    return reportedLocked();
}

std::string SupplyModel::frontPanelReply() const {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    advance(now);
    return gpal(now, ReplyStyle{});
}

void SupplyModel::apply(const SupplySettings& settings) {
    std::lock_guard lock(mutex_);
    // Steps already due are applied before the settings; left for later, they would overwrite the
    // new set values.
    advance(Clock::now());
    applyLocked(settings);
}

// Only fields that are given change. Gains, limits and cells come before the set values at the
// end, because setting a value reads all of them.
void SupplyModel::applyLocked(const SupplySettings& s) {
    if (s.voltOutputError)
        voltOutputError_ = *s.voltOutputError;
    if (s.ampOutputError)
        ampOutputError_ = *s.ampOutputError;
    if (s.voltReadError)
        voltReadError_ = *s.voltReadError;
    if (s.ampReadError)
        ampReadError_ = *s.ampReadError;
    if (s.voltsPerCount)
        voltsPerCount_ = *s.voltsPerCount;
    if (s.ampsPerCount)
        ampsPerCount_ = *s.ampsPerCount;
    if (s.uvl)
        uvlDeciVolts_ = std::clamp(scaled(*s.uvl, 10), 0, 999);
    if (s.outputOn)
        outputOn_ = *s.outputOn;
    if (s.locked)
        locked_ = *s.locked;
    if (s.loadOhms)
        loadOhms_ = *s.loadOhms;
    if (s.serialNumber)
        eeprom_.setSerialNumber(*s.serialNumber);
    if (s.tenAmpRating)
        tenAmpRating_ = *s.tenAmpRating;
    if (s.voltCellCounts)
        setTableCells(CalTable::Voltage, *s.voltCellCounts);
    if (s.ampCellCounts)
        setTableCells(CalTable::Current, *s.ampCellCounts);
    // Setting the values again also picks up new gains and limits.
    setVoltage(s.setVolts ? scaled(*s.setVolts, 10) : set_.deciVolts);
    setCurrent(s.setAmps ? scaled(*s.setAmps, 100) : set_.centiAmps);
}

// Does nothing when the supply kind has no such table. Rows run from first to last inclusive and
// cells are numbered from 1.
void SupplyModel::setTableCells(CalTable table, int counts) {
    const auto rows = tableRows(kind_, table);
    if (!rows)
        return;
    for (int row = rows->first; row <= rows->last; ++row)
        for (int cell = 1; cell <= 4; ++cell)
            eeprom_.setCellCounts(CellRef{row, cell}, counts);
}

// Going through apply() also sets voltage and current again, so cells written since the last set
// value take effect here.
void SupplyModel::setLoad(double ohms) {
    SupplySettings s;
    s.loadOhms = ohms;
    apply(s);
}

EepromImage SupplyModel::eeprom() const {
    std::lock_guard lock(mutex_);
    return eeprom_;
}

EepromImage::Row SupplyModel::eepromRow(int row) const {
    std::lock_guard lock(mutex_);
    return eeprom_.row(row);
}

// The latched corrections are left alone, so the output does not move until a value is set again.
void SupplyModel::setEepromRow(int row, const EepromImage::Row& bytes) {
    std::lock_guard lock(mutex_);
    eeprom_.setRow(row, bytes);
}

std::array<ProgramStep, SupplyModel::kProgramSteps> SupplyModel::program() const {
    std::lock_guard lock(mutex_);
    return program_;
}

std::array<Preset, SupplyModel::kPresets> SupplyModel::presets() const {
    std::lock_guard lock(mutex_);
    return presets_;
}

// The counts in the returned plan are what is left of them, not what was first set.
FaultPlan SupplyModel::faults() const {
    std::lock_guard lock(mutex_);
    return faults_;
}

void SupplyModel::setFaults(const FaultPlan& plan) {
    std::lock_guard lock(mutex_);
    faults_ = plan;
}

void SupplyModel::setVoltageDisplayText(std::optional<std::string> text) {
    std::lock_guard lock(mutex_);
    voltageDisplayText_ = std::move(text);
}

void SupplyModel::setShiftShown(bool shown) {
    std::lock_guard lock(mutex_);
    shiftShown_ = shown;
}

} // namespace emulators
