// The multi-supply panel's readers of supply replies: the roster's ratings and voltage limit and
// the scan's answer test, on any bytes.
// fuzz-links: multi_panel

#include "multi_panel/roster_rules.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString reply = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    multi_panel::SupplySlot slot;
    slot.RatedV = 12;
    slot.RatedC = 3;
    if (multi_panel::applyRosterGmax(reply, slot)) {
        if (slot.RatedV < 0 || slot.RatedV > 99.9f || slot.RatedC < 0 || slot.RatedC > 99.99f)
            __builtin_trap();
    } else if (slot.RatedV != 0 || slot.RatedC != 0 || slot.UVL != 0) {
        __builtin_trap();
    }
    const qint16 limit = multi_panel::uvlFromGovp(reply);
    if (limit < 0)
        __builtin_trap();
    return 0;
}
