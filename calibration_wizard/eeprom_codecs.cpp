/*
 * Converts byte values and signed corrections to and from two-character byte texts. Each text
 * passes through DeviceHex nibble by nibble, and corrections are further split into a sign bit and
 * a magnitude of at most 127 steps. DecodeOffset refuses malformed text, while DigitsToValue makes
 * a number of whatever it gets.
 */
#include "calibration_wizard/eeprom_codecs.h"

#include "platform/number_text.h"
#include "protocol/device_hex.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace calibration_wizard {

namespace {

constexpr int kSignBit = 128;
constexpr int kLargestMagnitude = 127;

std::optional<int> nibbleOf(QChar c) {
    // Narrowing to char would otherwise fold a foreign character onto a digit, for example U+0135
    // onto "5".
    if (c.unicode() > 0x7f)
        return std::nullopt;
    return protocol::DeviceHex::nibble(static_cast<char>(c.unicode()));
}

// The nibble at `index`; a character outside DeviceHex repeats the one before it.
int nibbleAt(QStringView text, qsizetype index) {
    // Searching backwards makes "7" followed by a blank read as 7 and 7, which is 119.
    for (qsizetype i = index; i >= 0; --i) {
        if (const auto nibble = nibbleOf(text[i]))
            return *nibble;
    }
    return 0;
}

QString textOf(const std::string& ascii) {
    return QString::fromLatin1(ascii.data(), static_cast<qsizetype>(ascii.size()));
}

} // namespace

QString DigitsToValue(QStringView digits) {
    if (digits.isEmpty())
        return QStringLiteral("0");
    const int high = nibbleAt(digits, 0);
    const int low = digits.size() == 1 ? 0 : nibbleAt(digits, digits.size() - 1);
    return QString::number(16 * high + low);
}

float decodeOffset(std::uint8_t cell, CellScale scale) {
    // Cell 133 is 128 + 5 and so means -5 steps: -0.05 V or -0.005 A.
    const int steps = cell <= kLargestMagnitude ? cell : -(cell - kSignBit);
    const int decimals = scale == CellScale::Volts ? 2 : 3;
    return static_cast<float>(
        platform::roundHalfAway(static_cast<double>(steps) / static_cast<int>(scale), decimals));
}

std::optional<float> DecodeOffset(QStringView cell, CellScale scale) {
    if (cell.size() != 2)
        return std::nullopt;
    const auto high = nibbleOf(cell[0]);
    const auto low = nibbleOf(cell[1]);
    if (!high || !low)
        return std::nullopt;
    return decodeOffset(static_cast<std::uint8_t>(16 * *high + *low), scale);
}

QString EncodeOffset(float value, CellScale scale) {
    const float product = value * static_cast<float>(static_cast<int>(scale));
    const int steps = platform::clampToInt<int>(std::round(static_cast<double>(product)));
    // The steps are first held to +/-128, because std::abs of the smallest int would overflow.
    const int magnitude =
        std::min(std::abs(std::clamp(steps, -kLargestMagnitude - 1, kLargestMagnitude + 1)),
                 kLargestMagnitude);
    // A correction of -0.05 V is -5 steps, cell 133, text "85".
    const int cell = steps < 0 && magnitude > 0 ? kSignBit + magnitude : magnitude;
    return textOf(protocol::DeviceHex::encodeByte(static_cast<std::uint8_t>(cell)));
}

QString ByteToDigits(int value) {
    return textOf(
        protocol::DeviceHex::encodeByte(static_cast<std::uint8_t>(std::clamp(value, 0, 255))));
}

QString SerialByteToDigits(int value) {
    return ByteToDigits(value);
}

} // namespace calibration_wizard
