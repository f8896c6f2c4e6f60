/*
 * Lets the verification runs be tested without a window or a bench. The runs call it through
 * VerificationHost: set commands store volts and amperes, and later GETD and meter reads are
 * worked out from those values unless a scripted answer is queued. Calls that drive the bench or
 * change the window leave a journal entry, through which a test can check their order or step in.
 * No coroutine here waits for anything, so a run goes through without real delays.
 */
#pragma once

#include "calibration_records/spot_settings.h"
#include "calibration_records/verification.h"
#include "calibration_wizard/identification.h"
#include "calibration_wizard/station_steps.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace verification_test {

using calibration_records::GridKind;

// The window of the verification runs as a script: a supply and a meter that answer from the
// values set, and a journal of every call in order ("supply:VOLT050", "meter::READ?,14,0.3",
// "delay:0.2", "grid:V:0", ...). The runs' grid writes land in real TestGrids.
class FakeHost : public calibration_records::VerificationHost {
public:
    // The state starts with the station's step texts but without the ratings and steps of
    // `rating`; those arrive when IdentifySupply is called.
    explicit FakeHost(calibration_wizard::StationMode mode = calibration_wizard::StationMode::Full)
        : state_(mode) {
        state_.StepTexts = calibration_wizard::stationStepTexts();
    }

    // The bench.
    std::optional<std::pair<float, float>> rating = std::pair{20.0f, 10.0f}; // nullopt: no GMAX
    int spots = 5;
    // While this is set, the spot count and the steps no longer shape the grids.
    std::optional<std::vector<float>> settings; // the spots of both grids instead of the rating's
    double volts = 0, amps = 0;                 // set on the supply
    // Only the GETD reply carries this error, and only while `shunt` is off. The meter still reads
    // the true output, so a test can make display and output disagree.
    double displayError = 0;                    // what the supply shows above what it outputs
    // GETD replies in turn (then the supply's own); a reply's text as it arrives.
    std::deque<QString> getdReplies;
    // Matched against the command word and parameter together, so one value of a command can go
    // unanswered while its others work.
    std::vector<std::string> unansweredSets; // "VOLT010": no acknowledgement
    bool shunt = false;                      // the meter reads 1 mV per ampere
    bool meterSilent = false;
    // Used up only by reads that get an answer: with `meterSilent` on, the queue stays as it is.
    std::deque<float> readings; // answers to ":READ?" in turn, before the bench's own

    // Called after each journal entry; a test may set RunFailed or close the window there.
    std::function<void(const std::string& entry)> onEntry;
    // What live() reports; a test sets it to false to act as if the window had been closed.
    bool open = true;

    // The controls.
    bool onlyRead = false;
    int progress = 0, progressMax = 100;
    bool gridsLeft = true;
    std::function<calibration_records::GridScroll(GridKind)> scroll;

    std::vector<std::string> journal;

    // Entries that start with one of the prefixes, in order.
    std::vector<std::string> only(std::initializer_list<const char*> prefixes) const {
        std::vector<std::string> kept;
        for (const auto& entry : journal)
            for (const char* prefix : prefixes)
                if (entry.rfind(prefix, 0) == 0) {
                    kept.push_back(entry);
                    // Stops at the first match, so an entry that fits two of the prefixes is kept
                    // once.
                    break;
                }
        return kept;
    }
    long count(const std::string& entry) const {
        return std::count(journal.begin(), journal.end(), entry);
    }

    calibration_wizard::FrmMainState& state() override { return state_; }
    calibration_records::TestGrid& grid(GridKind kind) override {
        return kind == GridKind::Voltage ? gridV : gridC;
    }
    bool live() const override { return open; }

    QCoro::Task<QString> SupplyExchange(protocol::Result<protocol::Request> request,
                                        protocol::CallSite) override {
        // A request that could not be built sends nothing. It is journalled under a name of its
        // own and answered like silence, with an empty text.
        if (!request) {
            note("supply:refused");
            co_return QString();
        }
        const std::string word(protocol::commandWord(request->command()));
        // Holds no supply address, so 5 V reads "VOLT050" here where the emulated bench logs
        // "VOLT00050".
        const std::string frame = word + request->parameter();
        note("supply:" + frame);
        if (word == "GETD") {
            if (!getdReplies.empty()) {
                const QString reply = getdReplies.front();
                getdReplies.pop_front();
                co_return reply;
            }
            // Volts go out in hundredths and amperes in thousandths, four digits each, which holds
            // values below 100 V and 10 A. 12.34 V and 0.5 A give "123405001,OK". With the shunt
            // the voltage is the drop across it, 1 mV per ampere, and the digit after the two
            // fields changes from 1 to 0.
            const int v = int(std::lround((shunt ? amps * 0.001 : volts + displayError) * 100));
            const int a = int(std::lround(amps * 1000));
            co_return QString::asprintf("%04d%04d%d,OK\r", v, a, shunt ? 0 : 1);
        }
        // Checked before the value is stored: an unanswered set leaves the supply at its old volts
        // or amperes.
        if (std::find(unansweredSets.begin(), unansweredSets.end(), frame) != unansweredSets.end())
            co_return QString();
        // Every command that gets this far needs a number as its parameter, since std::stoi throws
        // on anything else. "050" is read as decimal 50 and becomes 5.0 V; for CURR, "100" becomes
        // 1.00 A.
        const double value = std::stoi(request->parameter());
        if (word == "VOLT")
            volts = value / 10;
        if (word == "CURR")
            amps = value / 100;
        co_return QStringLiteral("OK\r");
    }

    QCoro::Task<float> MeterQuery(QString command, int count, float timeout) override {
        // QString::number keeps the entry short, "0.3" for a 0.3 s time-out, where std::to_string
        // would write "0.300000".
        note("meter:" + command.toStdString() + "," + std::to_string(count) + "," +
             QString::number(timeout).toStdString());
        // -1 stands for no reading. Set-up commands return it too, as they have no value to give.
        if (command != QStringLiteral(":READ?") || meterSilent)
            co_return -1.0f;
        if (!readings.empty()) {
            const float reading = readings.front();
            readings.pop_front();
            co_return reading;
        }
        co_return float(shunt ? amps * 0.001 : volts);
    }

    QCoro::Task<> Delay(float seconds) override {
        note("delay:" + QString::number(seconds).toStdString());
        co_return;
    }

    // `which` picks the grids to fill: 0 only voltage, 1 only current, any other value both. The
    // ratings and steps go into the state first because fill() reads them from there.
    QCoro::Task<> IdentifySupply(int which) override {
        note("identify:" + std::to_string(which));
        // Without a rating the default values of a fresh identity are used, so the grids get spots
        // even when the supply did not answer.
        const calibration_wizard::SupplyIdentity unanswered;
        state_.RatedVolt = rating ? rating->first : unanswered.ratedVolt;
        state_.RatedCurr = rating ? rating->second : unanswered.ratedCurr;
        const auto steps = calibration_wizard::spotSteps(state_.RatedVolt, state_.RatedCurr, spots);
        state_.VoltSpotStep = steps.volt;
        state_.CurrSpotStep = steps.curr;
        if (which != 1)
            fill(GridKind::Voltage);
        if (which != 0)
            fill(GridKind::Current);
        co_return;
    }
    void FillVoltageSpots() override {
        note("fill:V");
        fill(GridKind::Voltage);
    }
    void FillCurrentSpots() override {
        note("fill:C");
        fill(GridKind::Current);
    }
    QCoro::Task<> SettleLowOutput(int which) override {
        note("settle:" + std::to_string(which));
        co_return;
    }
    void FailCalV() override {
        note("FailCalV");
        // Raises the stop flag together with the failure text. Both come after the journal entry,
        // so an onEntry callback still sees the state from before the failure.
        state_.RunFailed = true;
        state_.FailureMessage = QStringLiteral("Cal.V failed !");
    }
    void FailCalC() override {
        note("FailCalC");
        state_.RunFailed = true;
        state_.FailureMessage = QStringLiteral("Cal.C failed !");
    }
    void DrawVoltageChart() override { note("draw:V"); }
    void DrawCurrentChart() override { note("draw:C"); }
    void ShowResultGrids() override {
        note("results");
        state_.ResultsShown = true;
    }

    void setBusyCursor(bool busy) override { note(busy ? "busy:1" : "busy:0"); }
    void setStatusText(const QString& text) override { note("status:" + text.toStdString()); }
    void setWizardCaption(const QString& text) override { note("caption:" + text.toStdString()); }
    bool onlyReadChecked() const override { return onlyRead; }
    int spotCount() const override { return spots; }
    int progressValue() const override { return progress; }
    int progressMaximum() const override { return progressMax; }
    void setProgressValue(int value) override {
        // Stored before the entry is written, so a callback on "progress:..." already sees the new
        // value.
        progress = value;
        note("progress:" + std::to_string(value));
    }
    void setProgressMaximum(int maximum) override {
        progressMax = maximum;
        note("progressMax:" + std::to_string(maximum));
    }
    void showStepMark(int step, bool visible) override {
        note("mark:" + std::to_string(step) + (visible ? ":1" : ":0"));
    }
    void setStepMarkTick(int step, bool tick) override {
        note("tick:" + std::to_string(step) + (tick ? ":1" : ":0"));
    }
    void setGridVisible(GridKind kind, bool visible) override {
        note(std::string("grid:") + letter(kind) + (visible ? ":1" : ":0"));
    }
    bool gridsLeftOfPanels() const override { return gridsLeft; }
    calibration_records::GridScroll gridScroll(GridKind kind) const override {
        // The default describes a cell at the very top of a control 1200 high, which never asks
        // for scrolling; a test that wants it sets `scroll`.
        return scroll ? scroll(kind) : calibration_records::GridScroll{1200, 0, 240, 2};
    }
    void setTopRow(GridKind kind, int row) override {
        note(std::string("top:") + letter(kind) + ":" + std::to_string(row));
    }

    calibration_records::TestGrid gridV{GridKind::Voltage};
    calibration_records::TestGrid gridC{GridKind::Current};

private:
    static char letter(GridKind kind) { return kind == GridKind::Voltage ? 'V' : 'C'; }

    // The entry is added before the callback runs, so a callback that looks at the journal finds
    // it there. For supply and meter calls this comes before the answer is worked out, which lets
    // a callback change the bench in time for that same call.
    void note(const std::string& entry) {
        journal.push_back(entry);
        if (onEntry)
            onEntry(entry);
    }

    void fill(GridKind kind) {
        using namespace calibration_records;
        const bool v = kind == GridKind::Voltage;
        // Without fixed settings the spots follow from the steps and ratings in the state at the
        // time of the call, so a later change to `rating` or `spots` shows only after
        // IdentifySupply has run again.
        fillSpots(v ? gridV : gridC,
                  settings ? *settings
                  : v      ? voltageSpotSettings(spots, state_.VoltSpotStep, state_.RatedVolt)
                           : currentSpotSettings(spots, state_.CurrSpotStep, state_.RatedCurr));
    }

    calibration_wizard::FrmMainState state_;
};

} // namespace verification_test
