/*
 * Translates Qt key values into the handlers' key numbers by a linear search of a small table, and
 * recognises both Enter keys.
 */
#include "platform/key_codes.h"

#include <Qt>

#include <array>
#include <utility>

namespace platform {

namespace {

// Return and Enter share one number, so a handler's number does not lead back to one Qt key.
constexpr std::array<std::pair<int, int>, 10> kDesignKeys{{
    {Qt::Key_Backspace, kKeyBackspace},
    {Qt::Key_Tab, kKeyTab},
    {Qt::Key_Return, kKeyEnter},
    {Qt::Key_Enter, kKeyEnter},
    {Qt::Key_Escape, kKeyEscape},
    {Qt::Key_Left, kKeyLeft},
    {Qt::Key_Up, kKeyUp},
    {Qt::Key_Right, kKeyRight},
    {Qt::Key_Down, kKeyDown},
    {Qt::Key_Delete, kKeyDelete},
}};

} // namespace

std::optional<int> designKeyCode(int qtKey) {
    for (const auto& [qt, design] : kDesignKeys)
        if (qt == qtKey)
            return design;
    return std::nullopt;
}

bool isEnterKey(int qtKey) {
    return qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter;
}

} // namespace platform
