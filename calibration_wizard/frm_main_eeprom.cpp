// EEPROM rows and the serial number.

#include "calibration_wizard/busy_pointer.h"
#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/header_rules.h"
#include "calibration_wizard/serial_number.h"
#include "protocol/eeprom.h"

#include <string>

namespace calibration_wizard {

namespace {

constexpr float kRowTryPause = 0.1f;    // s after every GEEP try
constexpr float kSerialRowPause = 0.5f; // s before a serial row's characters are taken

std::string latin1(const QString& reply) {
    return reply.toLatin1().toStdString();
}

} // namespace

QCoro::Task<bool> FrmMain::ReadEepromRow() {
    const supply_session::OpeningToken opening = opening_;
    const auto request = protocol::Request::geepRow(state.EepromRow[0]);
    const int tries = protocol::callSite(protocol::CallSite::CalRowGeep).tries;
    for (int attempt = 0; attempt < tries; ++attempt) {
        const QString reply = co_await SupplyExchange(request, protocol::CallSite::CalRowGeep);
        co_await Delay(kRowTryPause);
        if (!opening->live())
            co_return false;
        // A try counts only when the row is eight DeviceHex characters: a stray character would
        // be decoded into a wrong old value, from which a correction would be computed and
        // written.
        const auto geep = protocol::parseGeep(latin1(reply));
        if (!geep || !geep->row.bytes)
            continue;
        for (int cell = 1; cell <= protocol::kBytesPerRow; ++cell) {
            const std::string_view text = geep->row.cellText(cell);
            state.RowBytes[cell] = QString::fromLatin1(text.data(), qsizetype(text.size()));
            state.RowBytesCopy[cell] = state.RowBytes[cell];
        }
        co_return true;
    }
    co_return false;
}

QCoro::Task<> FrmMain::ReadSerialNumber() {
    const supply_session::OpeningToken opening = opening_;
    const BusyPointer pointer(*this);
    // The read starts on a freshly opened port: the first exchange opens it again.
    platform::SerialLine& line = links_.supply.line();
    if (!co_await lineTurn(line))
        co_return;
    line.close();

    QString serial;
    for (int row = protocol::SerialRows.first; row <= protocol::SerialRows.last; ++row) {
        const QString reply = co_await SupplyExchange(protocol::Request::geepRow(row),
                                                      protocol::CallSite::CalSerialGeep);
        if (!opening->live())
            co_return;
        const std::string rowText = latin1(reply);
        if (!serialRowReadable(rowText))
            continue;
        co_await Delay(kSerialRowPause);
        if (!opening->live())
            co_return;
        serial = appendSerialRow(serial, rowText);
    }
    if (serial != state.SerialNumber)
        state.SerialChanged = true;
    state.SerialNumber = serial;
    if (FrmMainView* v = view())
        v->setHeaderText(kSerialBox, serial);
    state.TypedSerial = trimSpaces(serial);
    // A failed lookup ends the read without a word; the client-model box keeps its text.
    LookupClientModel();
}

} // namespace calibration_wizard
