/*
 * Checks how clicks and pointer moves act on the set-value displays and the switch picture, by
 * calling the functions directly with no window. mouseStep changes the text of display 0 (voltage)
 * or 1 (current) in a MainFrmState and marks it in LcdSetPending; its return value tells whether
 * to redraw. setValueTooltip works from the same texts and limits, so its cases mirror the steps
 * that mouseStep allows.
 */
#include "single_panel/mouse_stepping.h"

#include <gtest/gtest.h>

#include <memory>

using namespace single_panel;

namespace {

// The window state with the set values and limits of one case.
std::unique_ptr<MainFrmState> stateWith(const QString& setV, const QString& setC, float uvl,
                                        float maxC) {
    auto s = std::make_unique<MainFrmState>();
    s->SetVText = setV;
    s->SetCText = setC;
    s->Uvl = uvl;
    s->MaxC = maxC;
    return s;
}

TEST(MouseStepping, OneClickOnASetValueDisplay) {
    // The voltage steps by 0.1 up to Uvl, the current by 0.01 up to MaxC. Above the limit a right
    // click differs: 31.5 V with a limit of 30.5 goes straight to 30.5, while 5.20 A with a rating
    // of 5 just steps to 5.19. The 12.3 case needs a float comparison: 12.3f is about 12.3000002
    // as a double, so 12.3 would seem to be below it and step to 12.4.
    const struct {
        const char* name;
        int index;
        int button;
        const char* text;
        float uvl, maxC;
        const char* after; // the display's text after the click
    } cases[] = {
        {"voltage at its floor, right", 0, kRightButton, "1.0", 30, 5, "1.0"},
        {"voltage at its floor, left", 0, kLeftButton, "1.0", 30, 5, "1.1"},
        {"voltage at the limit, left", 0, kLeftButton, "30.0", 30, 5, "30.0"},
        {"voltage at the limit, right", 0, kRightButton, "30.0", 30, 5, "29.9"},
        {"voltage above the limit, right clamps", 0, kRightButton, "31.5", 30.5f, 5, "30.5"},
        {"voltage above the limit, left", 0, kLeftButton, "31.5", 30, 5, "31.5"},
        {"limit compared in single precision", 0, kLeftButton, "12.3", 12.3f, 5, "12.3"},
        {"comma read as a point", 0, kLeftButton, "12,0", 30, 5, "12.1"},
        {"voltage, middle button", 0, kMiddleButton, "12.0", 30, 5, "12.0"},
        {"current at its floor, right", 1, kRightButton, "0.01", 30, 5, "0.01"},
        {"current at its floor, left", 1, kLeftButton, "0.01", 30, 5, "0.02"},
        {"current at the rating, left", 1, kLeftButton, "5.00", 30, 5, "5.00"},
        {"current above the rating, right has no clamp", 1, kRightButton, "5.20", 30, 5, "5.19"},
        {"current, middle button", 1, kMiddleButton, "0.50", 30, 5, "0.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = stateWith("5.0", "1.00", c.uvl, c.maxC);
        (c.index == 0 ? s->SetVText : s->SetCText) = c.text;
        EXPECT_TRUE(mouseStep(*s, c.index, c.button, false)); // always redrawn highlighted
        EXPECT_EQ(c.index == 0 ? s->SetVText : s->SetCText, QString(c.after));
        // A click that leaves the text as it was must mark nothing as pending.
        const bool changed = QString(c.after) != QString(c.text);
        EXPECT_EQ(s->LcdSetPending[c.index], changed);
        EXPECT_FALSE(s->LcdSetPending[1 - c.index]);
    }
}

TEST(MouseStepping, NothingWhileAProgramRuns) {
    // Both values have room in either direction, so only the last argument keeps them unchanged.
    for (const int button : {kLeftButton, kRightButton}) {
        auto s = stateWith("12.0", "1.00", 30, 5);
        EXPECT_FALSE(mouseStep(*s, 0, button, true));
        EXPECT_FALSE(mouseStep(*s, 1, button, true));
        EXPECT_EQ(s->SetVText, "12.0");
        EXPECT_EQ(s->SetCText, "1.00");
        EXPECT_FALSE(s->LcdSetPending[0] || s->LcdSetPending[1]);
    }
}

TEST(MouseStepping, ClicksBeforeTheSendAddUp) {
    auto s = stateWith("12.0", "1.00", 30, 5);
    // Each click starts from the text that the one before it left: 12.0, 12.1, 12.2, 12.3.
    for (int i = 0; i < 3; ++i)
        mouseStep(*s, 0, kLeftButton, false);
    EXPECT_EQ(s->SetVText, "12.3");
    EXPECT_TRUE(s->LcdSetPending[0]);
}

TEST(MouseStepping, Tooltips) {
    // At 30.1 V, above the limit of 30, the tooltip offers the jump to UVL; 5.50 A, above the
    // rating of 5, still offers a plain step down.
    const struct {
        int index;
        const char* text;
        const char* tooltip;
    } cases[] = {
        {0, "1.0", "Left Click +0.1"},    {0, "12.3", "Left Click +0.1 , Right Click -0.1"},
        {0, "30.0", "Right Click -0.1"},  {0, "30.1", "Right Click = UVL"},
        {1, "0.01", "Left Click +0.01"},  {1, "0.50", "Left Click +0.01 , Right Click -0.01"},
        {1, "5.00", "Right Click -0.01"}, {1, "5.50", "Right Click -0.01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto s = stateWith(c.text, c.text, 30, 5);
        EXPECT_EQ(setValueTooltip(*s, c.index, MStrRecord()), QString(c.tooltip));
    }
}

TEST(MouseStepping, SwitchPicturesFollowThePointer) {
    using P = PictureItem;
    // A picture already in its hover form stays in it when hovered again, and kNone stays kNone,
    // so the pointer never brings up a switch that is not shown.
    const struct {
        P shown, hovered, plain;
    } cases[] = {
        {P::OutputOn, P::OutputOnHover, P::OutputOn},
        {P::OutputOff, P::OutputOffHover, P::OutputOff},
        {P::OutputOnHover, P::OutputOnHover, P::OutputOn},
        {P::OutputOffHover, P::OutputOffHover, P::OutputOff},
        {P::kNone, P::kNone, P::kNone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hoveredSwitchPicture(c.shown), c.hovered);
        EXPECT_EQ(plainSwitchPicture(c.shown), c.plain);
    }
}

} // namespace
