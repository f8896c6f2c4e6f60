#pragma once

// Driving the recalibration wizard in tests: runs against an unpaced emulated supply with fast
// waits, presses of the wizard button, and what the supply and the panel show.

#include "tests/calibration_wizard/trimwell_fixture.h"

#include <QStringList>

#include <string>
#include <vector>

namespace trimwell_test {

// A supply in the emulator's notation, unpaced, the window's waits 25 times faster.
RunOptions fastBench(std::string supply);

// Clicks the wizard button Command1(1) and waits until the press has ended: the button is
// enabled again with another caption than "WAIT...", or the program has ended.
bool pressWizard(TrimwellRun& run, std::chrono::milliseconds deadline = std::chrono::seconds(60));

// The frames with one command word, without their CR ("VOLT00096").
std::vector<std::string> framesOf(const TrimwellRun& run, const std::string& word);

// The texts of the instruction panel's lines, in order.
QStringList panelTexts(trimwell_test::WindowControls& window);

} // namespace trimwell_test
