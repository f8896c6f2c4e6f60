#pragma once

// Reading a test's supply traffic and EEPROM as the recalibration tests need them: the
// requests by command word, the EEPROM rows written and read, and the image as it stands.

#include "tests/support/emulated_bus.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// One well-formed request as the line received it.
struct SupplyRequest {
    int address = -1;
    std::string word;      // "SEEP"
    std::string parameter; // "0701;1;1;1;" (no CR)
    std::string note;      // what the supply did not do with it, or the fault applied
};

// The requests in the order received, all or those with one command word, at any address or
// at one; frames too short to carry a word and an address are left out.
std::vector<SupplyRequest> supplyRequests(const EmulatedBus::Entries& traffic,
                                          std::string_view word = {}, int address = -1);

// One SEEP as the program sent it: the row and its eight DeviceHex characters.
struct RowWrite {
    int row = -1;
    std::string bytes;
    bool operator==(const RowWrite&) const = default;
};
std::ostream& operator<<(std::ostream& out, const RowWrite& write);

// The SEEP requests sent to the supply at `address`, oldest first, whether or not a fault
// kept the supply from acting on them (supplyRequests has the notes).
std::vector<RowWrite> eepromWrites(const EmulatedBus& line, int address = 0);
// The rows that GEEP asked the supply at `address` for, oldest first; -1 for a whole dump,
// -2 for a parameter that is no row number.
std::vector<int> eepromReads(const EmulatedBus& line, int address = 0);
// The supply's EEPROM as it stands: 160 texts of eight DeviceHex characters, row 0 first.
std::vector<std::string> eepromRows(EmulatedBus& line, int address = 0);

} // namespace test_support
