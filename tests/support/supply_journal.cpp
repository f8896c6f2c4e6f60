/*
 * Turns the traffic an emulated bus recorded into lists a test can compare. supplyRequests picks
 * and splits the received requests; eepromWrites and eepromReads narrow them to one word and
 * decode the row numbers, while eepromRows reads the memory itself instead of the traffic.
 */
#include "tests/support/supply_journal.h"

#include "emulators/device_hex.h"
#include "emulators/eeprom_image.h"

namespace test_support {

// An empty `word` or a negative `address` matches every one. The order of the traffic is kept.
std::vector<SupplyRequest> supplyRequests(const EmulatedBus::Entries& traffic,
                                          std::string_view word, int address) {
    std::vector<SupplyRequest> requests;
    // The length check also keeps the subtraction below from wrapping; a text of exactly 7
    // characters has an empty parameter.
    for (const auto& e : traffic) {
        // word (4) + address (2) + parameter + CR
        if (e.direction != emulators::TrafficEntry::Direction::Received || e.address < 0 ||
            e.text.size() < 7)
            continue;
        // "SEEP01005AB" and CR gives the word "SEEP" and the parameter "005AB", which eepromWrites
        // reads as row 5 with "AB".
        SupplyRequest request{e.address, e.text.substr(0, 4), e.text.substr(6, e.text.size() - 7),
                              e.note};
        if ((word.empty() || request.word == word) && (address < 0 || request.address == address))
            requests.push_back(std::move(request));
    }
    return requests;
}

std::ostream& operator<<(std::ostream& out, const RowWrite& write) {
    return out << "SEEP row " << write.row << " \"" << write.bytes << "\"";
}

std::vector<RowWrite> eepromWrites(const EmulatedBus& line, int address) {
    std::vector<RowWrite> writes;
    for (const SupplyRequest& r : supplyRequests(line.traffic(), "SEEP", address)) {
        const std::string_view digits = std::string_view(r.parameter).substr(0, 3);
        // A row that is not three digits becomes -1, so a malformed write stays in the list.
        writes.push_back({emulators::isDigits(digits) && digits.size() == 3
                              ? emulators::digitsValue(digits)
                              : -1,
                          r.parameter.size() > 3 ? r.parameter.substr(3) : std::string()});
    }
    return writes;
}

std::vector<int> eepromReads(const EmulatedBus& line, int address) {
    std::vector<int> rows;
    // No parameter gives -1 and one that is not a number -2, so a test can tell them apart.
    for (const SupplyRequest& r : supplyRequests(line.traffic(), "GEEP", address))
        rows.push_back(r.parameter.empty()                ? -1
                       : emulators::isDigits(r.parameter) ? emulators::digitsValue(r.parameter)
                                                          : -2);
    return rows;
}

std::vector<std::string> eepromRows(EmulatedBus& line, int address) {
    const emulators::EepromImage image = line.supply(address).eeprom();
    std::vector<std::string> rows;
    for (int r = 0; r < emulators::EepromImage::kRows; ++r)
        rows.push_back(image.rowText(r));
    return rows;
}

} // namespace test_support
