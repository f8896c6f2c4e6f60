// The calibration engine: the voltage and current walks over the model's EEPROM tables, one
// calibration point with its correction passes, the settling of the output before a walk, and
// the failure setters.

#include "calibration_wizard/calibration_points.h"
#include "calibration_wizard/eeprom_codecs.h"
#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/frm_main_window.h"
#include "calibration_wizard/identification.h"
#include "calibration_wizard/wizard_screens.h"
#include "platform/dialogs.h"
#include "protocol/number_fields.h"

#include <chrono>
#include <string>

namespace calibration_wizard {

namespace {

using protocol::CallSite;
using protocol::Request;

constexpr float kSettleSeconds = 6.0f;
constexpr double kSettleVoltLimit = 1.2; // V
constexpr double kSettleCurrLimit = 1.1; // A
constexpr int kLowVolts = 10;            // VOLT "010": 1.0 V
constexpr int kEndVolts = 50;            // VOLT "050": 5.0 V
constexpr int kLowAmps = 100;            // CURR "100": 1.00 A
constexpr int kVoltageWalkEndAmps = 10;  // CURR "010": 0.10 A
constexpr int kCurrentWalkEndAmps = 50;  // CURR "050": 0.50 A
constexpr double kStepDownVolts = 0.1;   // the output steps down and back after a write
constexpr double kStepDownAmps = 0.01;

// A refusal from toUnits is handed on as the result instead of a request. SupplyExchange answers
// such a result with an empty string and sends nothing, so callers meet an unsendable value as an
// empty reply.
protocol::Result<Request> voltRequest(double volts) {
    const auto units = protocol::toUnits(protocol::NumberField::SetVolts, volts);
    if (!units)
        return units.refusal();
    return Request::volt(*units);
}

protocol::Result<Request> currRequest(double amps) {
    const auto units = protocol::toUnits(protocol::NumberField::SetAmperes, amps);
    if (!units)
        return units.refusal();
    return Request::curr(*units);
}

// Latin-1 gives one byte per character, so the fixed character positions that the number readers
// use stay valid in the byte string.
std::string replyBytes(const QString& reply) {
    return reply.toLatin1().toStdString();
}

CellScale scaleOf(CalTable table) {
    return table == CalTable::Voltage ? CellScale::Volts : CellScale::Amperes;
}

} // namespace

// Only records the failure. The walk stops because walkTable tests RunFailed after each point, and
// Delay cuts its pauses short while the flag is set.
void FrmMain::FailCalV() {
    state.RunFailed = true;
    state.FailureMessage = QStringLiteral("Cal.V failed !");
}

void FrmMain::FailCalC() {
    state.RunFailed = true;
    state.FailureMessage = QStringLiteral("Cal.C failed !");
}

bool FrmMain::modelMatchesSupply() const {
    // The tables, set values and factors must be those of the supply on the port: its last
    // identified rating gives the one model index the walk may use.
    const auto identified = modelIndexForVolts(state.RatedVolt);
    // An unknown rating and an unset model both count as a mismatch. IdentifySupply keeps the
    // earlier ModelIndex when it finds no model for a rating, so the index alone does not prove
    // which supply is connected.
    return state.ModelIndex != kNoModel && identified && *identified == state.ModelIndex;
}

// Sends the low set value, then polls GETD until the output reads above zero and below the limit.
// A which of 0 settles the voltage, any other value the current. Running out of time returns in
// the same way as success, so the walk goes on in both cases.
QCoro::Task<> FrmMain::SettleLowOutput(int which) {
    const supply_session::OpeningToken opening = opening_;
    // The clock starts before the set command, so the time spent on that exchange counts towards
    // the six seconds.
    const auto start = clock_.now();
    const bool voltage = which == 0;
    if (voltage)
        co_await SupplyExchange(Request::volt(kLowVolts), CallSite::CalSetVolt);
    else
        co_await SupplyExchange(Request::curr(kLowAmps), CallSite::CalStepCurr);
    const double limit = voltage ? kSettleVoltLimit : kSettleCurrLimit;
    const auto settleTime = std::chrono::duration<float>(kSettleSeconds);
    while (opening->live() && clock_.now() - start < settleTime) {
        co_await Delay(0.1f);
        QString reply = co_await SupplyExchange(Request::getd(), CallSite::CalSettleGetd);
        // One empty reply is retried at once. A second one reads as 0 below and costs another
        // round of the loop.
        if (reply.isEmpty() && opening->live())
            reply = co_await SupplyExchange(Request::getd(), CallSite::CalSettleGetd);
        const std::string text = replyBytes(reply);
        // The reply carries the voltage in its first four characters, in hundredths of a volt, and
        // the current in the next four, in milliamperes. For example, 0105 as voltage gives 105 /
        // 100 = 1.05 V, which is under the 1.2 V limit and ends the wait.
        const auto units =
            voltage ? protocol::readNumber(text, 1, 4) : protocol::readNumber(text, 5, 4);
        const double value = units.value_or(0) / (voltage ? 100.0 : 1000.0);
        co_await Delay(0.1f);
        // Zero is not accepted as settled, because a missing or unreadable number also becomes 0.
        if (value > 0 && value < limit)
            co_return;
    }
}

QCoro::Task<> FrmMain::CalibrateVoltageTable() {
    co_await walkTable(CalTable::Voltage);
}

QCoro::Task<> FrmMain::CalibrateCurrentTable() {
    co_await walkTable(CalTable::Current);
}

// Drives one table from start to end: check the model, bring the output low, correct every point
// in row and cell order, then leave the output at a parting setting. RunFailed is not cleared
// here, so a walk entered with it set ends after its first cell.
QCoro::Task<> FrmMain::walkTable(CalTable table) {
    const supply_session::OpeningToken opening = opening_;
    // Counts a step as under way for as long as this coroutine runs, which keeps the port lists
    // disabled. Its destructor releases them on every return path.
    const ProcedureUnderWay walk(*this, SupplyProcedure::Step);
    const bool voltage = table == CalTable::Voltage;
    // The view is fetched afresh after each wait instead of being kept, since it may be gone by
    // then. The walk itself does not depend on it.
    if (FrmMainView* v = view()) {
        v->setBusyCursor(true);
        v->setProgressValue(0);
    }
    state.RecordPending = true;
    state.UnsettledPoints.clear();
    state.TerminalWarning = false;
    if (!modelMatchesSupply()) {
        // Another model's rows, set values and factors would corrupt this supply's tables.
        voltage ? FailCalV() : FailCalC();
        co_return;
    }
    const int model = state.ModelIndex;

    if (voltage) {
        co_await SupplyExchange(Request::volt(kLowVolts), CallSite::CalSetVolt);
        co_await Delay(0.3f);
        co_await Delay(0.1f);
    } else {
        // The current walk first sets 5.0 V. SettleLowOutput then sends the 1.00 A setting and
        // waits for the current.
        co_await SupplyExchange(Request::volt(kEndVolts), CallSite::CalSetVolt);
        co_await Delay(0.2f);
    }
    if (!opening->live())
        co_return;
    co_await SettleLowOutput(voltage ? 0 : 1);
    if (!opening->live())
        co_return;

    // Outside the wizard the bar's maximum also includes one unit per test spot. The walk advances
    // only by cells, so it leaves that share of the bar unfilled.
    int allowance = 0;
    if (state.Mode != StationMode::Wizard) {
        // Picks text 2 for voltage and 4 for current, or 3 and 5 on the line station.
        const int text = (voltage ? 2 : 4) + (state.Mode == StationMode::Line ? 1 : 0);
        if (FrmMainView* v = view()) {
            v->setStatusPanel(2, state.StepTexts[text]);
            allowance = v->spotCount();
        }
    }
    // The result is dereferenced without a test, which relies on the model check above having
    // passed.
    const TableRows rows = *tableRows(model, table);
    if (FrmMainView* v = view())
        v->setProgressMaximum(rows.cellCount() + allowance);

    for (int row = rows.first; row <= rows.last; ++row) {
        for (int cell = 1; cell <= kCellsPerRow; ++cell) {
            // calibratePoint takes its row and cell from this shared field, not from arguments, so
            // it must be set before the call. Cells count from 1.
            state.EepromRow = {static_cast<std::int16_t>(row), static_cast<std::int16_t>(cell)};
            // A cell without a point text is skipped but still moves the progress bar, because the
            // maximum counts all cells.
            if (const auto text = pointText(model, table, row, cell, state.RatedVolt))
                co_await CalibratePoint(*text);
            if (!opening->live() || state.RunFailed)
                co_return;
            if (FrmMainView* v = view()) {
                if (v->progressValue() < v->progressMaximum())
                    v->setProgressValue(v->progressValue() + 1);
            }
        }
    }

    if (voltage && !state.FailureMessage.isEmpty())
        platform::dialogs().message(window(), state.FailureMessage, QStringLiteral("Trimwell"));
    co_await Delay(0.1f);
    if (!opening->live())
        co_return;
    if (FrmMainView* v = view())
        v->setBusyCursor(false);
    if (voltage) {
        // The voltage walk parts with 5.0 V and 0.10 A. The current walk sets only its current,
        // 0.50 A, as its voltage was set at the start.
        co_await SupplyExchange(Request::volt(kEndVolts), CallSite::CalSetVolt);
        co_await Delay(0.1f);
        co_await SupplyExchange(Request::curr(kVoltageWalkEndAmps), CallSite::CalSetCurr);
        co_await Delay(0.1f);
    } else {
        co_await SupplyExchange(Request::curr(kCurrentWalkEndAmps), CallSite::CalSetCurr);
        co_await Delay(0.1f);
    }
}

QCoro::Task<> FrmMain::CalibratePoint(QString pointText) {
    // A text without a set value is passed over without a failure, and so is one that begins with
    // neither V nor C.
    const auto set = pointSetValue(pointText);
    if (!set || state.RunFailed)
        co_return;
    if (pointText.startsWith(u'V'))
        co_await calibratePoint(CalTable::Voltage, *set, pointText);
    else if (pointText.startsWith(u'C'))
        co_await calibratePoint(CalTable::Current, *set, pointText);
}

void FrmMain::showTerminalWarning(CalTable walk) {
    // Set before the view is looked up, so the walk stops even when there is no window to show the
    // warning in.
    state.RunFailed = true; // the failure text stays as it was
    state.TerminalWarning = true;
    FrmMainView* v = view();
    if (!v)
        return;
    const TextWidth width = [v](const QString& text, TextStyle style) {
        return v->instructionTextWidth(text, style);
    };
    v->showInstructions(terminalWarningScreen(walk, v->instructionPanelWidth(), width));
    v->setWizardCaption(walk == CalTable::Voltage ? QStringLiteral("START  >")
                                                  : QStringLiteral("NEXT  >"));
    v->setWizardEnabled(true);
    v->setBusyCursor(false);
    v->setProgressValue(0);
}

// Sets the output, reads it back and judges the reading. While it is outside, each pass reads the
// EEPROM row, computes a new offset from the last reading, writes it, sets the output again and
// judges afresh. It ends when a reading is inside, on a failure, or when the passes run out.
QCoro::Task<> FrmMain::calibratePoint(CalTable table, double set, QString pointText) {
    const supply_session::OpeningToken opening = opening_;
    const bool voltage = table == CalTable::Voltage;
    const int model = state.ModelIndex;
    // Row and cell are copied before the first wait, so later changes to the shared field cannot
    // redirect the write.
    const int row = state.EepromRow[0];
    const int cell = state.EepromRow[1];
    const auto fail = [this, voltage] { voltage ? FailCalV() : FailCalC(); };
    const auto setTo = [voltage](double value) {
        return voltage ? voltRequest(value) : currRequest(value);
    };
    const CallSite readingSite = voltage ? CallSite::CalGetd : CallSite::CalCurrentPointGetd;

    // Loaded for each current point before any correction, because the correction input takes its
    // clamp from here.
    if (!voltage)
        state.CurrClamp[0] = currentClamp(model);
    // A set value that does not fit its field is never sent, and counts as no reply.
    const QString acknowledged =
        co_await SupplyExchange(setTo(set), voltage ? CallSite::CalSetVolt : CallSite::CalSetCurr);
    if (!opening->live())
        co_return;
    if (acknowledged.isEmpty()) {
        fail();
        co_return;
    }
    co_await Delay(0.2f);
    QString reply = co_await SupplyExchange(Request::getd(), readingSite);
    if (!voltage)
        co_await Delay(0.1f);
    if (!opening->live())
        co_return;

    // What a reading allows: accept the point, correct it, or stop the walk. A reading that is
    // none, or that was taken in the other regulation mode, never leads to a write.
    const auto judged = [&](bool first) -> std::optional<Judgement> {
        // The last argument is true only for the first reading of a current point, never after a
        // write.
        const Judgement j = judgeReading(table, replyBytes(reply), set, state, first && !voltage);
        switch (j.verdict) {
        case ReadingVerdict::Inside:
        case ReadingVerdict::Outside:
            return j;
        case ReadingVerdict::OpenTerminals:
            if (state.Mode == StationMode::Wizard)
                showTerminalWarning(CalTable::Current);
            else
                fail();
            return std::nullopt;
        case ReadingVerdict::WrongMode:
            // The wizard shows the terminal warning for a wrong mode only in the voltage walk. In
            // the current walk a wrong mode is a plain failure, and open terminals bring the
            // warning instead.
            if (voltage && state.Mode == StationMode::Wizard)
                showTerminalWarning(CalTable::Voltage);
            else
                fail();
            return std::nullopt;
        case ReadingVerdict::NoReading:
        case ReadingVerdict::ModeUnknown:
            fail();
            return std::nullopt;
        }
        return std::nullopt;
    };

    std::optional<Judgement> j = judged(true);
    if (!j || j->verdict == ReadingVerdict::Inside)
        co_return;
    // CalibrCycle is the number of writes allowed per point. With 0 the loop is skipped and a
    // point that reads outside goes straight to the unsettled list.
    for (int pass = 0; pass < state.CalibrCycle; ++pass) {
        const bool read = co_await ReadEepromRow();
        if (!opening->live())
            co_return;
        if (!read) {
            // Without the row as it stands there is nothing to correct from or write over.
            fail();
            co_return;
        }
        const QString oldText = state.RowBytes[cell];
        CorrectionInput in;
        in.model = model;
        in.set = set;
        in.reading = j->reading;
        in.error = j->error;
        // A cell that cannot be decoded counts as offset 0. Its raw text goes along in oldText.
        in.old = DecodeOffset(oldText, scaleOf(table)).value_or(0.0f);
        in.oldText = oldText;
        FrmMainView* v = view();
        in.fine = v && v->niceCalChecked();
        in.lowerLimit = voltage ? state.VLimitInDn : state.CLimitInDn;
        in.clamp = state.CurrClamp[0];
        const float corrected = voltage ? voltageCorrection(in) : currentCorrection(in);
        state.RowBytesCopy[cell] = EncodeOffset(corrected, scaleOf(table));
        const QString newCell = state.RowBytesCopy[cell];
        co_await SupplyExchange(Request::seep(row, replyBytes(newCell.repeated(kCellsPerRow))),
                                CallSite::CalCorrectSeep);
        co_await Delay(0.1f);
        const CallSite stepSite = voltage ? CallSite::CalStepVolt : CallSite::CalStepCurr;
        // A 5.0 V point goes to 4.9 V and back to 5.0 V, a 1.00 A point to 0.99 A and back. The
        // replies to these two commands are not examined; the reading that follows decides.
        co_await SupplyExchange(setTo(set - (voltage ? kStepDownVolts : kStepDownAmps)), stepSite);
        co_await Delay(0.1f);
        co_await SupplyExchange(setTo(set), stepSite);
        co_await Delay(0.2f);
        reply = co_await SupplyExchange(Request::getd(), readingSite);
        co_await Delay(0.1f);
        if (!opening->live() || state.RunFailed)
            co_return;
        // An empty voltage reply fails here, before it is judged. An empty current reply is left
        // to judgeReading.
        if (voltage && reply.isEmpty()) {
            fail();
            co_return;
        }
        // The new judgement replaces the old one, so the next pass corrects from the reading taken
        // after this write.
        j = judged(false);
        if (!j || j->verdict == ReadingVerdict::Inside)
            co_return;
    }
    // Still outside after the last pass (or no pass allowed): the step names the point.
    state.UnsettledPoints.append(pointText);
}

} // namespace calibration_wizard
