#pragma once

#include <optional>

// The key numbers the forms' key handlers are written against (KeyAscii and KeyCode values), and
// where Qt's keys meet them.
namespace platform {

inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyDelete = 46;

// The handlers' number for one of the keys above given as Qt's key (both Return and the keypad's
// Enter are Enter); nullopt for any other key, which each handler treats its own way.
std::optional<int> designKeyCode(int qtKey);

// Return or the keypad's Enter.
bool isEnterKey(int qtKey);

} // namespace platform
