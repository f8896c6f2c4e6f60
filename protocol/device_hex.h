#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// DeviceHex: a byte as two characters, high nibble first, each the character 0x30 + nibble, so
// 10-15 travel as ":" ";" "<" "=" ">" "?". Carries bus addresses, display digits and EEPROM bytes.
namespace protocol::DeviceHex {

// The character of a nibble 0-15; the value is masked to 4 bits.
char digit(int nibble);
// The nibble 0-15 of a character "0".."?", nullopt for any other character.
std::optional<int> nibble(char c);

std::string encodeByte(std::uint8_t value);
std::string encode(std::span<const std::uint8_t> bytes);

// Exactly two DeviceHex characters, else nullopt.
std::optional<std::uint8_t> decodeByte(std::string_view text);
// An even number of DeviceHex characters, else nullopt.
std::optional<std::vector<std::uint8_t>> decode(std::string_view text);

// Every character is a DeviceHex character (the empty text included).
bool isValid(std::string_view text);

} // namespace protocol::DeviceHex
