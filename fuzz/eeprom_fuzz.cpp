// EEPROM replies: GEEP of one row and the whole dump, under their usual tests and every test a
// call site applies, and the rows read from them.
// fuzz-links: protocol

#include "fuzz/fuzz_check.h"
#include "protocol/call_sites.h"
#include "protocol/device_hex.h"
#include "protocol/eeprom.h"

#include <string_view>

namespace {

using namespace protocol;

// A row keeps the 8 characters as they came and has bytes exactly when all are DeviceHex.
void checkRow(const EepromRow& row) {
    FUZZ_CHECK(row.text.size() == kRowTextLength);
    FUZZ_CHECK(row.bytes.has_value() == DeviceHex::isValid(row.text));
    if (row.bytes)
        FUZZ_CHECK(DeviceHex::encode(*row.bytes) == row.text);
    for (int cell = 0; cell <= kBytesPerRow + 1; ++cell) {
        const std::string_view text = row.cellText(cell);
        FUZZ_CHECK(text.size() == (cell >= 1 && cell <= kBytesPerRow ? 2u : 0u));
    }
}

void parseRow(std::string_view reply, const AcceptanceTest& test) {
    if (const auto geep = parseGeep(reply, test)) {
        FUZZ_CHECK(test.accepts(reply));
        FUZZ_CHECK(geep->row.text == reply.substr(0, kRowTextLength));
        checkRow(geep->row);
    }
}

void parseDump(std::string_view reply, const AcceptanceTest& test) {
    if (const auto dump = parseEepromDump(reply, test)) {
        FUZZ_CHECK(test.accepts(reply));
        for (const EepromRow& row : dump->rows)
            checkRow(row);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply = fuzz::bytesOf(data, size);
    parseRow(reply, acceptance::kGeepRow);
    parseDump(reply, acceptance::kGeepDump);
    for (const CallSiteInfo& site : allCallSites()) {
        if (site.command != Command::Geep || !site.acceptance)
            continue;
        parseRow(reply, *site.acceptance);
        parseDump(reply, *site.acceptance);
    }
    const EepromRow row = EepromRow::fromText(reply);
    FUZZ_CHECK(row.text == reply.substr(0, kRowTextLength));
    if (reply.size() >= kRowTextLength)
        checkRow(row);
    return 0;
}
