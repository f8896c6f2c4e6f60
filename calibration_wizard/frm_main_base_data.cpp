// The Define step's writers: the typed serial number into the serial rows, the model's base data
// into the base-data rows.

#include "calibration_wizard/base_data.h"
#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/frm_main_window.h"
#include "platform/dialogs.h"
#include "protocol/eeprom.h"

#include <chrono>

namespace calibration_wizard {

namespace {

constexpr float kBaseDataSettle = 0.2f; // s after the re-identification
constexpr int kBaseDataProgressMaximum = 8;
constexpr qsizetype kVoltageStepTextFrom = 11; // the step text without "Calibration"

QString defineFailedText() {
    return QStringLiteral("Define failed !");
}

} // namespace

QCoro::Task<> FrmMain::WriteSerialRows() {
    // A copy of the token, because endBriefProcedures() can put a new one into opening_; the
    // checks below must ask about the opening this procedure started under.
    const supply_session::OpeningToken opening = opening_;
    if (FrmMainView* v = view())
        v->setBusyCursor(true);
    // The whole serial number is encoded before the first exchange, so a refused one leaves the
    // serial rows untouched.
    const auto encoded = encodeSerialRows(state.TypedSerial);
    if (const auto* refusal = std::get_if<SerialRefusal>(&encoded)) {
        state.FailureMessage = defineFailedText();
        state.RunFailed = true;
        platform::dialogs().message(window(), defineFailedText() + u'\n' + refusal->reason,
                                    QStringLiteral("Trimwell"));
        co_return;
    }
    const auto& rows = std::get<SerialRowTexts>(encoded);
    const protocol::CallSite site = protocol::CallSite::CalSerialSeep;
    const int tries = protocol::callSite(site).tries;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        // Consecutive rows: text 0 goes to SerialRows.first, text 1 to the row after it, and so
        // on.
        const int row = protocol::SerialRows.first + i;
        state.EepromRow[0] = static_cast<std::int16_t>(row);
        const auto request = protocol::Request::seep(row, rows[static_cast<std::size_t>(i)]);
        QString reply;
        // Only silence is retried. With three tries, an empty reply followed by any text ends the
        // loop after the second, whatever that text says.
        for (int attempt = 0; attempt < tries && reply.isEmpty(); ++attempt) {
            reply = co_await SupplyExchange(request, site);
            // The run may have ended during the wait; nothing in the state or window may be
            // touched after that.
            if (!opening->live())
                co_return;
        }
        // Rows sent before the silent one stay written; the remaining rows are not sent.
        if (reply.isEmpty()) {
            state.FailureMessage = defineFailedText();
            state.RunFailed = true;
            co_return;
        }
    }
    if (FrmMainView* v = view()) {
        v->setProgressValue(0);
        v->setBusyCursor(false);
    }
}

QCoro::Task<> FrmMain::WriteBaseData() {
    const supply_session::OpeningToken opening = opening_;
    const bool line = state.Mode == StationMode::Line;
    if (FrmMainView* v = view()) {
        v->setBusyCursor(true);
        // Line mode takes its step texts from entries 1 and 3, the other modes from 0 and 2.
        v->setStatusPanel(2, state.StepTexts[line ? 1 : 0]);
        v->setProgressMaximum(kBaseDataProgressMaximum);
        v->setProgressValue(0);
    }
    const int model = state.ModelIndex;
    // Row 0 serves as the probe for a model without base data, for which nothing is sent. The loop
    // dereferences the text of each written row without a further check.
    if (!baseDataRowText(model, 0))
        co_return;

    const protocol::CallSite site = protocol::CallSite::CalBaseDataSeep;
    const protocol::CallSiteInfo& info = protocol::callSite(site);
    for (const int row : kBaseDataWrittenRows) {
        state.EepromRow[0] = static_cast<std::int16_t>(row);
        const auto request = protocol::Request::seep(row, *baseDataRowText(model, row));
        QString reply;
        // Unlike the serial rows, a reply that is not accepted is retried too. After the last try,
        // reply holds what that try gave, even if an earlier one brought some text.
        for (int attempt = 0; attempt < info.tries; ++attempt) {
            reply = co_await SupplyExchange(request, site);
            if (!opening->live())
                co_return;
            if (info.acceptance->accepts(reply.toLatin1().toStdString()))
                break;
        }
        // Silence ends the whole write, while a reply without a leading "OK" is only noted and the
        // next row follows. If row 12 answered "ER", FailureMessage would gain "No: 12 Row SEEP
        // error ." and the loop would go on.
        if (reply.isEmpty()) {
            platform::dialogs().message(window(), defineFailedText(), QStringLiteral("Trimwell"));
            state.RunFailed = true;
            co_return;
        }
        if (!reply.startsWith(QStringLiteral("OK")))
            state.FailureMessage += QStringLiteral("No: %1 Row SEEP error .\r").arg(row);
        if (FrmMainView* v = view())
            v->setProgressValue(v->progressValue() + 1);
        // One pass of pending events, where a stop set elsewhere is noticed.
        co_await state.waker.next(std::chrono::milliseconds(0));
        // RunFailed is tested between rows, so a stop never interrupts a row's own tries.
        if (!opening->live() || state.RunFailed)
            co_return;
    }

    // Identification comes after the last row, when the supply already holds the new base data; 2
    // refills both spot grids in modes 0-2.
    co_await IdentifySupply(2);
    if (!opening->live())
        co_return;
    co_await Delay(kBaseDataSettle);
    if (!opening->live())
        co_return;
    // The view is fetched anew because the waits above may have outlasted the earlier pointer.
    if (FrmMainView* v = view()) {
        v->showStepMark(0, true);
        v->showStepMark(1, false);
        v->showStepMark(2, false);
        v->setProgressValue(0);
        // mid() drops the first 11 characters, the length of "Calibration"; a shorter text would
        // leave the panel empty.
        v->setStatusPanel(2, state.StepTexts[line ? 3 : 2].mid(kVoltageStepTextFrom));
        v->setBusyCursor(false);
    }
}

} // namespace calibration_wizard
