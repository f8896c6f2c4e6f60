/*
 * Plays the panels' opening and closing as coroutines that log each step, so tests can check the
 * order of the frame's calls. The panels write to the log inside FakePanels, which must therefore
 * outlive them.
 */
#include "tests/shell/fake_panel.h"

#include "shell/mdi_frm.h"

#include <QCoro/QCoroSignal>

#include <stdexcept>

namespace shell_test {

QCoro::Task<> FakePanel::show() {
    log_ << name_ + QStringLiteral(" show");
    if (failShow)
        throw std::runtime_error("COM3 is in use");
    open_ = true;
    co_return;
}

QCoro::Task<> FakePanel::unload() {
    if (!open_)
        co_return;
    log_ << name_ + QStringLiteral(" unload");
    if (failUnload)
        throw std::runtime_error("the closing step failed");
    // Waiting without a held gate would never end, as no release would follow.
    if (gate.held)
        co_await qCoro(&gate, &Gate::released);
    open_ = false;
    item_->setEnabled(true);
    log_ << name_ + QStringLiteral(" closed");
}

shell::PanelFactory FakePanels::factory() {
    return {[this](MDIFrm& frame) {
                auto panel = std::make_unique<FakePanel>("single", frame.MnuSC_S, log);
                // Copied once, so tests must set the flag before the panel is made.
                panel->gate.held = holdSingleUnload;
                single = panel.get();
                return panel;
            },
            [this](MDIFrm& frame) {
                auto panel = std::make_unique<FakePanel>("multi", frame.MnuSC_M, log);
                panel->failShow = failMultiShow;
                multi = panel.get();
                return panel;
            }};
}

} // namespace shell_test
