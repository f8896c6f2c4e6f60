/*
 * Sets up options for a fast run, presses the wizard button and waits for the press to end, and
 * collects frames and panel texts for the tests to compare.
 */
#include "tests/calibration_wizard/wizard_run.h"

#include "tests/support/wait_until.h"

#include <QPushButton>

namespace trimwell_test {

RunOptions fastBench(std::string supply) {
    RunOptions options;
    options.supply = std::move(supply);
    options.pacing = false;
    options.timeFactor = 25;
    return options;
}

bool pressWizard(TrimwellRun& run, std::chrono::milliseconds deadline) {
    QPushButton* button = run.window().Command1[1];
    // Counted before the click, so an end recorded during click() itself is seen as new, while
    // earlier ends are not.
    const std::size_t ends = run.programEnds().size();
    button->click();
    return test_support::waitUntil(
        [&] {
            // Asked first, so a press that ends the program finishes the wait whatever the button
            // shows.
            return run.programEnds().size() > ends ||
                   (button->isEnabled() && button->text() != u"WAIT...");
        },
        deadline);
}

std::vector<std::string> framesOf(const TrimwellRun& run, const std::string& word) {
    std::vector<std::string> found;
    for (const std::string& frame : run.frames()) {
        if (frame.starts_with(word))
            found.push_back(frame);
    }
    return found;
}

QStringList panelTexts(trimwell_test::WindowControls& window) {
    QStringList texts;
    for (const calibration_wizard::PanelLine& line : window.PC->lines())
        texts.append(line.text);
    return texts;
}

} // namespace trimwell_test
