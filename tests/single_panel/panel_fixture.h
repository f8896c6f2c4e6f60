#pragma once

// The frame with the real single-supply panel on a fresh folder, its COM1 pointing at an
// emulated supply line (paced at 9600 baud, so that reply tails are real).

#include "shell/mdi_frm.h"
#include "single_panel/main_frm.h"

#include "tests/single_panel/panel_controls.h"

#include "tests/support/emulated_bus.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/slowed_clock.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>

class PanelTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Starts the line with these supplies and a frame whose "Single" makes a MainFrm.
    void start(const std::vector<std::string>& supplies);
    // "Single": the panel opens and connects to address "00"; returns when the set-up is done.
    void openSingle();
    // Chooses an address in the list as the operator does and waits for the change to end.
    void chooseAddress(int address);

    // The frames the line received, without their CR, oldest first.
    QStringList frames() const;
    // Waits until the line has received `count` frames in all.
    bool waitForFrames(int count, std::chrono::milliseconds deadline = std::chrono::seconds(5));
    // Lets the panel's 400 ms poll tick `ticks` times (while it runs), lets what that and
    // anything else set off run its course, and waits until every frame written has reached
    // the line: the positive end after which frames() shows what was sent and nothing more.
    void letThePollRun(int ticks = 2);
    // letThePollRun(), then expects no further frame (for "sends nothing").
    void expectNothingMore(int ticks = 2);

    QString statusPanel(int panel) const;

    // The exchanges' time-outs last ten times longer than real time, so that a loaded machine
    // never makes an emulated reply miss one; a test that waits out a silent supply's time-outs
    // sets the factor back to 1. First, so that it outlives every exchange.
    test_support::SlowedClock slowedTimeOuts{10};
    QTemporaryDir folder;
    test_support::ScriptedDialogs dialogs;
    std::optional<test_support::UseDialogs> useDialogs;
    std::unique_ptr<test_support::EmulatedBus> line;
    std::unique_ptr<MDIFrm> frame;
    MainFrm* panel = nullptr;
    std::optional<int> endedWith;
};
