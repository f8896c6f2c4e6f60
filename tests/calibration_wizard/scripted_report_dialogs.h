#pragma once

// The PASS/FAIL dialog answered from a script: each showing loads the real FrmReport, records what
// it shows and presses the next scripted button (or its close box) instead of waiting.

#include "calibration_wizard/frm_report.h"
#include "platform/twips_colour.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace trimwell_test {

enum class ReportPress { Print, Restart, CloseBox };

class ScriptedReportDialogs : public calibration_wizard::ReportDialogs {
public:
    struct Showing {
        QString verdict;
        std::uint32_t colour = 0;
    };

    ScriptedReportDialogs() { calibration_wizard::setReportDialogs(this); }
    ~ScriptedReportDialogs() override {
        calibration_wizard::setReportDialogs(nullptr);
        EXPECT_TRUE(presses_.empty()) << presses_.size() << " scripted presses never asked for";
    }
    ScriptedReportDialogs(const ScriptedReportDialogs&) = delete;
    ScriptedReportDialogs& operator=(const ScriptedReportDialogs&) = delete;

    void press(ReportPress next) { presses_.push_back(next); }
    // Runs while the dialog is shown, before the press (a test closes the window from here).
    std::function<void()> whileShown;
    const std::vector<Showing>& showings() const { return showings_; }

    void showModal(calibration_wizard::FrmReport& dialog) override {
        dialog.Form_Load();
        showings_.push_back(
            {dialog.Label1->text(),
             platform::colourValue(dialog.Label1->palette().color(QPalette::WindowText))});
        dialog.show();
        if (whileShown)
            whileShown();
        if (presses_.empty()) {
            ADD_FAILURE() << "the PASS/FAIL dialog was shown with no scripted press";
            dialog.close();
            return;
        }
        const ReportPress next = presses_.front();
        presses_.pop_front();
        switch (next) {
        case ReportPress::Print:
            dialog.Command1[0]->click();
            break;
        case ReportPress::Restart:
            dialog.Command1[1]->click();
            break;
        case ReportPress::CloseBox:
            dialog.close();
            break;
        }
        EXPECT_FALSE(dialog.isVisible()) << "the dialog stayed open after its press";
    }

private:
    std::deque<ReportPress> presses_;
    std::vector<Showing> showings_;
};

} // namespace trimwell_test
