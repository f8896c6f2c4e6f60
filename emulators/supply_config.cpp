/*
 * Reads the text notation of a supply into a SupplyConfig. parseSupplyConfig takes the address and
 * the rating and hands what follows the first comma to parseSupplySettings, which walks the
 * key=value items and picks a value parser by key. The helpers carry the item along only to quote
 * it in the exception. The first error throws, so a caller gets a complete result or none, while
 * parseNumber and parseAddress report failure as nullopt.
 */
#include "emulators/supply_config.h"

#include "emulators/device_hex.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace emulators {

namespace {

[[noreturn]] void fail(std::string_view what, std::string_view item) {
    throw std::invalid_argument(std::string(what) + " '" + std::string(item) + "'");
}

double number(std::string_view item, std::string_view text) {
    const auto value = parseNumber(text);
    if (!value)
        fail("bad number in", item);
    return *value;
}

bool onOff(std::string_view item, std::string_view text) {
    if (text == "on")
        return true;
    if (text == "off")
        return false;
    fail("expected on or off in", item);
}

LinearError linearError(std::string_view item, std::string_view text) {
    const auto slash = text.find('/');
    LinearError error;
    // Without a slash, find gives npos and substr takes the whole text: 0.05 is an offset with
    // slope 0, while 0.05/0.01 sets both.
    error.offset = number(item, text.substr(0, slash));
    if (slash != std::string_view::npos)
        error.slope = number(item, text.substr(slash + 1));
    return error;
}

double load(std::string_view item, std::string_view text) {
    if (text == "open")
        return kOpenCircuit;
    if (text == "short")
        return 0.0;
    if (text == "shunt")
        return kShuntOhms;
    // parseNumber refuses infinity, so an open circuit can only be given by its word.
    const double ohms = number(item, text);
    if (ohms < 0)
        fail("negative load in", item);
    return ohms;
}

// "V/I": two whole counts within a cell's range.
std::pair<int, int> cellCounts(std::string_view item, std::string_view text) {
    const auto slash = text.find('/');
    if (slash == std::string_view::npos)
        fail("expected VOLTCOUNTS/AMPCOUNTS in", item);
    auto counts = [&](std::string_view part) {
        const double value = number(item, part);
        // Checked as a double before the cast, since converting a value outside the range of int
        // is undefined. 5.0 and 1e2 pass as 5 and 100; 5.5 and 128 throw.
        if (value != std::trunc(value) || value < -127 || value > 127)
            fail("cell counts are whole numbers from -127 to 127 in", item);
        return static_cast<int>(value);
    };
    return {counts(text.substr(0, slash)), counts(text.substr(slash + 1))};
}

// The text is compared, not its value, so 1000.0 is refused.
TenAmpRating tenAmpRating(std::string_view item, std::string_view text) {
    if (text == "1000")
        return TenAmpRating::FourDigits;
    if (text == "100")
        return TenAmpRating::ThreeDigits;
    fail("expected 1000 or 100 in", item);
}

} // namespace

std::optional<double> parseNumber(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so ptr must have reached the end:
    // 12.5V fails at the V. It also accepts inf and nan, which the isfinite test turns away. A
    // leading + or space fails as well.
    if (text.empty() || ec != std::errc{} || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> parseAddress(std::string_view text) {
    // The length counts, not just the value: 5 and 05 both give 5, but 005 is refused.
    if (text.size() > 2 || !isDigits(text))
        return std::nullopt;
    const int address = digitsValue(text);
    return address <= 31 ? std::optional<int>(address) : std::nullopt;
}

SupplySettings parseSupplySettings(std::string_view text) {
    SupplySettings s;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        // The case without a comma needs its own branch: npos + 1 wraps to 0, so substr would
        // return the same text again and the loop would not end.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        // Empty items are skipped, so a doubled or trailing comma is accepted, as in v=5,,i=1.
        if (item.empty())
            continue;
        // The split is at the first equals sign, so serial=A=B gives the text A=B; a comma cannot
        // be part of a value because it has already ended the item.
        const auto eq = item.find('=');
        if (eq == std::string_view::npos)
            fail("expected key=value, got", item);
        const std::string_view key = item.substr(0, eq);
        const std::string_view value = item.substr(eq + 1);
        // A key given twice keeps its last value: v=5,v=6 sets 6. Values are not compared with the
        // supply's rating, which is not known here.
        if (key == "v")
            s.setVolts = number(item, value);
        else if (key == "i")
            s.setAmps = number(item, value);
        else if (key == "uvl")
            s.uvl = number(item, value);
        else if (key == "out")
            s.outputOn = onOff(item, value);
        else if (key == "lock")
            s.locked = onOff(item, value);
        else if (key == "load")
            s.loadOhms = load(item, value);
        else if (key == "verr")
            s.voltOutputError = linearError(item, value);
        else if (key == "ierr")
            s.ampOutputError = linearError(item, value);
        else if (key == "vread")
            s.voltReadError = linearError(item, value);
        else if (key == "iread")
            s.ampReadError = linearError(item, value);
        else if (key == "vgain")
            s.voltsPerCount = number(item, value);
        else if (key == "igain")
            s.ampsPerCount = number(item, value);
        else if (key == "serial")
            s.serialNumber = std::string(value);
        else if (key == "cells") {
            const auto [volts, amps] = cellCounts(item, value);
            s.voltCellCounts = volts;
            s.ampCellCounts = amps;
        } else if (key == "gmax10")
            s.tenAmpRating = tenAmpRating(item, value);
        else
            fail("unknown setting", item);
    }
    return s;
}

SupplyConfig parseSupplyConfig(std::string_view notation) {
    const auto colon = notation.find(':');
    if (colon == std::string_view::npos)
        fail("expected ADDRESS:VOLTSV/AMPSA in", notation);
    SupplyConfig config;
    const auto address = parseAddress(notation.substr(0, colon));
    if (!address)
        fail("bad address (00 to 31) in", notation);
    config.address = *address;

    std::string_view rest = notation.substr(colon + 1);
    const auto comma = rest.find(',');
    const std::string_view rating = rest.substr(0, comma);
    const auto slash = rating.find('/');
    // The test for slash == 0 must come before rating[slash - 1], which would otherwise index
    // before the text. A rating that contains a slash is not empty, so back() is valid.
    if (slash == std::string_view::npos || slash == 0 || rating[slash - 1] != 'V' ||
        rating.back() != 'A')
        fail("expected a rating like 20V/10A in", notation);
    // For 20V/10A the slash is at 3 and the size is 7: volts takes 3 - 1 = 2 characters from the
    // start, amps 7 - 3 - 2 = 2 characters from position 4. In 20V/A the amps text is empty and
    // parses to nullopt.
    const auto volts = parseNumber(rating.substr(0, slash - 1));
    const auto amps = parseNumber(rating.substr(slash + 1, rating.size() - slash - 2));
    // Both values are tested for presence before they are dereferenced; a rating of zero is
    // refused too.
    if (!volts || !amps || *volts <= 0 || *volts > 99.9 || *amps <= 0 || *amps > 99.99)
        fail("bad rating in", notation);
    config.ratedVolts = *volts;
    config.ratedAmps = *amps;
    // Without a comma every setting stays unset. The notation has no place for faults, so that
    // member keeps its default.
    if (comma != std::string_view::npos)
        config.settings = parseSupplySettings(rest.substr(comma + 1));
    return config;
}

} // namespace emulators
