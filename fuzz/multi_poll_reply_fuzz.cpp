// The multi-supply panel's reading of a GETD reply on any bytes, and the readout drawn from it.
// fuzz-links: multi_panel

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_text.h"
#include "multi_panel/poll_rules.h"
#include "multi_panel/trend_plots.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString reply = fuzz::latin1Of(data, size);
    const multi_panel::PollReading reading = multi_panel::pollReading(reply);
    // Without "OK" in its place both are the mark; a reading is never a number that is not one.
    const bool accepted = reply.size() >= 12 && reply.mid(10, 2) == QStringLiteral("OK");
    FUZZ_CHECK(accepted || (reading.volts == multi_panel::kNoReading &&
                            reading.amps == multi_panel::kNoReading));
    FUZZ_CHECK(!std::isnan(reading.volts) && !std::isnan(reading.amps));
    multi_panel::SupplySlot slot;
    slot.AddressID = QStringLiteral("05");
    multi_panel::putReading(slot, reading);
    const QString text = multi_panel::readoutText(slot);
    FUZZ_CHECK(text.startsWith(QStringLiteral("05_")) && text.endsWith(u'A'));
    multi_panel::readoutStrokes(text);
    return 0;
}
