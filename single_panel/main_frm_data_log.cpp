// The Data Log page: the live sampler's samples, the trend chart with its two views ("Now" and
// "Log"), the sampling lamp, and the eight axis boxes that choose the chart's ranges.

#include "single_panel/main_frm.h"
#include "single_panel/main_frm_window.h"

#include "platform/key_codes.h"
#include "program_tables/trend_chart.h"
#include "shell/m_str.h"
#include "shell/panel_recaption.h"
#include "single_panel/connect_rules.h"
#include "single_panel/control_events.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalBlocker>

using program_tables::AxisBox;
using program_tables::AxisEvent;

namespace {

// The key code a KeyUp handler takes: 13 for either Enter key, Qt's own code for the others.
int keyCodeOf(const QKeyEvent& key) {
    return platform::isEnterKey(key.key()) ? platform::kKeyEnter : key.key();
}

// The window's label arrays and the strip's texts of them, pair by pair.
void eachLabelArray(MainFrmWindow& w, program_tables::AxisStrip& strip, auto visit) {
    visit(w.PLabV, strip.PLabV);
    visit(w.PLabC, strip.PLabC);
    visit(w.PLabW, strip.PLabW);
    visit(w.PLabT, strip.PLabT);
}

} // namespace

void MainFrm::connectDataLog() {
    MainFrmWindow& w = *window_;
    single_panel::ControlEvents* events = single_panel::ControlEvents::forWindow(this, window_);
    // Selecting a view, also from code, redraws the chart with it; the view left says nothing.
    for (int i = 0; i < 2; ++i) {
        connect(w.Option2[i], &QRadioButton::toggled, this, [this, i](bool selected) {
            if (selected)
                Option2_Click(i);
        });
    }
    events->watch(w.P_Light, [this](QEvent* event) {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            P_Light_Click();
        return false;
    });

    const auto boxes = w.axisBoxes();
    for (int k = 0; k < program_tables::kAxisBoxes; ++k) {
        const AxisBox box = AxisBox(k);
        connect(boxes[k], &QComboBox::activated, this, [this, box] { CmbAxis_Click(box); });
        events->watch(boxes[k], [this, box](QEvent* event) {
            if (event->type() == QEvent::KeyRelease) {
                const auto& key = *static_cast<QKeyEvent*>(event);
                // A held key repeats its press, not its release.
                if (!key.isAutoRepeat())
                    CmbAxis_KeyUp(box, keyCodeOf(key));
            } else if (event->type() == QEvent::FocusOut &&
                       !single_panel::focusMovedByWindowActivation(event)) {
                CmbAxis_LostFocus(box);
            }
            return false;
        });
    }
}

program_tables::SupplyReading MainFrm::samplerReading() const {
    return {state.Connected, state.ReadVolt, state.ReadCurr};
}

void MainFrm::liveSampleTaken() {
    if (window_ && window_->Option2[0]->isChecked())
        DrawChart();
}

void MainFrm::samplingIntervalChanged() {
    TimerPVC.restartSchedule();
    TimerPVC.setTimerInterval(state.SamplingInterval * 1000);
}

void MainFrm::DrawChartGrid() {
    if (window_)
        window_->PP->setChart(program_tables::chartGeometry(nullptr, 0, state));
}

void MainFrm::DrawChart() {
    if (!window_)
        return;
    MainFrmWindow& w = *window_;
    const bool live = w.Option2[0]->isChecked();
    if (!live && !w.Option2[1]->isChecked()) {
        DrawChartGrid();
        return;
    }
    const DataLog& log = live ? state.LiveLog : state.LoadedLog;
    const std::int32_t interval = live ? state.SamplingInterval : state.LoadedLogInterval;
    // The traces are drawn only while the Data Log page is shown; elsewhere only the grid.
    const bool pageShown = currentPage() == single_panel::Page::DataLog;
    w.PP->setChart(
        program_tables::chartGeometry(pageShown ? &log.values : nullptr, interval, state));
    w.statusPanel(single_panel::StatusPanel::Sampling)
        ->setText(shell::statusPanelOf(live ? MStr.Now_Sampling : MStr.Log_Sampling,
                                       QString::number(interval) + QLatin1Char('S')));
}

void MainFrm::Option2_Click(int) {
    DrawChart();
}

void MainFrm::P_Light_Click() {
    if (window_)
        window_->Option2[0]->setChecked(true);
}

void MainFrm::CmbAxis_Click(AxisBox box) {
    applyAxisEvent(box, AxisEvent::Pick);
}

void MainFrm::CmbAxis_KeyUp(AxisBox box, int keyCode) {
    if (keyCode != platform::kKeyEnter)
        return;
    applyAxisEvent(box, AxisEvent::Enter);
    if (window_)
        window_->axisBoxes()[std::size_t(box)]->lineEdit()->selectAll();
}

void MainFrm::CmbAxis_LostFocus(AxisBox box) {
    applyAxisEvent(box, AxisEvent::Leave);
}

// The boxes' and labels' texts go through the widget-free rules and come back with the ranges.
void MainFrm::applyAxisEvent(AxisBox box, AxisEvent event) {
    if (!window_)
        return;
    MainFrmWindow& w = *window_;
    const auto boxes = w.axisBoxes();
    program_tables::AxisStrip strip;
    for (std::size_t k = 0; k < boxes.size(); ++k)
        strip.boxes[k] = boxes[k]->currentText();
    eachLabelArray(w, strip, [](auto& labels, auto& texts) {
        for (std::size_t i = 0; i < labels.size(); ++i)
            texts[i] = labels[i]->text();
    });

    program_tables::applyAxisBox(box, event, strip, state);

    for (std::size_t k = 0; k < boxes.size(); ++k) {
        if (boxes[k]->currentText() == strip.boxes[k])
            continue;
        // Writing the text is no choice of the operator: the boxes' own handlers do not run.
        const QSignalBlocker quiet(boxes[k]);
        boxes[k]->setEditText(strip.boxes[k]);
    }
    eachLabelArray(w, strip, [](auto& labels, auto& texts) {
        for (std::size_t i = 0; i < labels.size(); ++i)
            labels[i]->setText(texts[i]);
    });
    DrawChart();
}
