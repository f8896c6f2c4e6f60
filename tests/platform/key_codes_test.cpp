/*
 * Checks the mapping from Qt keys to the numbers the handlers expect, and that the Enter test
 * agrees with it.
 */
#include "platform/key_codes.h"

#include <Qt>

#include <gtest/gtest.h>

namespace {

TEST(KeyCodes, QtKeysMeetTheHandlersNumbers) {
    const struct {
        int qtKey;
        std::optional<int> design;
    } cases[] = {
        {Qt::Key_Return, 13},       {Qt::Key_Enter, 13},       {Qt::Key_Escape, 27},
        {Qt::Key_Backspace, 8},     {Qt::Key_Tab, 9},          {Qt::Key_Left, 37},
        {Qt::Key_Up, 38},           {Qt::Key_Right, 39},       {Qt::Key_Down, 40},
        {Qt::Key_Delete, 46},       {Qt::Key_A, std::nullopt}, {Qt::Key_Backtab, std::nullopt},
        {Qt::Key_F1, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::designKeyCode(c.qtKey), c.design) << std::hex << c.qtKey;
        // An empty optional compares unequal to 13, so keys without a number must also fail
        // isEnterKey; only Return and the keypad's Enter pass.
        EXPECT_EQ(platform::isEnterKey(c.qtKey), c.design == 13) << std::hex << c.qtKey;
    }
}

} // namespace
