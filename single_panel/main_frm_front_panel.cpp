// The PC front panel: the seven-segment displays, the pictures of the output switch and the lock,
// and the mouse controls of the switch and the set-value displays.

#include "single_panel/main_frm.h"
#include "single_panel/main_frm_window.h"

#include "platform/twips_colour.h"
#include "shell/m_str.h"
#include "shell/plain_text.h"
#include "single_panel/control_events.h"
#include "single_panel/mouse_stepping.h"
#include "single_panel/panel_pictures.h"
#include "single_panel/seven_segment.h"
#include "stroke_glyphs/stroke_display.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QTabWidget>

using single_panel::ControlEvents;

namespace {

// Shows the supply's state as strokes and pictures, and turns mouse events over the panel into
// changes of that state. connectFrontPanel ties the handlers to the controls. A click leaves a
// pending toggle in state and a button release may step a set value; nothing here talks to the
// supply. The hover look is kept in two places, the picture item in state.ImageOnOff and the pen
// of each set-value display, and the hover methods compare these first so that they redraw only on
// a change. connectFrontPanel needs window_ set, while the drawing methods skip the drawing when
// it is null.
constexpr std::uint32_t kHighlightText = 0x80; // LcdOutput under the pointer
constexpr std::uint32_t kPlainText = 0x0;

// The button numbers of the form's mouse procedures: 1 left, 2 right, 4 middle.
int buttonNumber(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return single_panel::kLeftButton;
    case Qt::RightButton:
        return single_panel::kRightButton;
    case Qt::MiddleButton:
        return single_panel::kMiddleButton;
    default:
        return 0;
    }
}

// A click: the left button released over the control that it was pressed on.
bool isClick(QObject* control, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    // The cast is valid only because the type test above let nothing but a button release through.
    // The position is in the control's own coordinates, as is rect(), so a press dragged off the
    // control and released outside is no click.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    return mouse->button() == Qt::LeftButton &&
           static_cast<QWidget*>(control)->rect().contains(mouse->position().toPoint());
}

} // namespace

void MainFrm::connectFrontPanel() {
    MainFrmWindow& w = *window_;
    ControlEvents* events = ControlEvents::forWindow(this, window_);
    const std::initializer_list<QWidget*> tracked = {&w,          w.LCD,          w.ImageOnOff,
                                                     w.LcdOutput, w.LcdPSetVC[0], w.LcdPSetVC[1],
                                                     w.Picture1,  w.PP,           w.Tab1};
    // Without mouse tracking Qt reports moves only while a button is held, and neither the
    // highlights nor their removal would follow a bare pointer.
    for (QWidget* control : tracked)
        control->setMouseTracking(true);

    // The pointer over the rest of the panel, or over the bare window, removes the highlights.
    // The event goes on, so a move over a chart inside the page also reaches the page control.
    const auto resetHover = [this](QEvent* event) {
        if (event->type() == QEvent::MouseMove)
            ResetPanelHover();
        return false;
    };
    const std::initializer_list<QWidget*> resetting = {&w, w.LCD, w.Picture1, w.PP, w.Tab1};
    for (QWidget* control : resetting)
        events->watch(control, resetHover);

    // The switch picture and its caption: highlighted under the pointer, a click toggles.
    const auto switchEvents = [this](QObject* control, void (MainFrm::*click)()) {
        // The handler outlives this call, so it captures the control and the method pointer by
        // value. Each control gets its own copy, with its own click method.
        return [this, control, click](QEvent* event) {
            if (event->type() == QEvent::MouseMove) {
                HighlightOutputButton();
                // A move ends here, unlike in resetHover, which lets it go on; the panel around
                // the switch would otherwise take the highlight away again.
                return true;
            }
            if (isClick(control, event)) {
                (this->*click)();
                return true;
            }
            return false;
        };
    };
    events->watch(w.ImageOnOff, switchEvents(w.ImageOnOff, &MainFrm::ImageOnOff_Click));
    events->watch(w.LcdOutput, switchEvents(w.LcdOutput, &MainFrm::LcdOutput_Click));

    for (int i = 0; i < 2; ++i) {
        events->watch(w.LcdPSetVC[i], [this, i](QEvent* event) {
            if (event->type() == QEvent::MouseMove) {
                LcdPSetVC_MouseMove(i);
                return true;
            }
            if (event->type() == QEvent::MouseButtonRelease) {
                // A release of whichever button counts here, with no test of where it happened,
                // and the button number is passed on for mouseStep to judge. A button other than
                // left, right or middle arrives as 0.
                LcdPSetVC_MouseUp(i, buttonNumber(static_cast<QMouseEvent*>(event)->button()));
                return true;
            }
            return false;
        });
    }
}

void MainFrm::DrawReadout() {
    const single_panel::Readout readout =
        single_panel::readoutStrokes({state.ReadVolt, state.ReadCurr, state.ReadWatt,
                                      state.IntProgramRunning, state.PanelLine3});
    // The wattage that comes back with the strokes replaces the one in state, and this happens
    // even when there is no window to draw in.
    state.ReadWatt = readout.readWatt;
    if (window_)
        window_->PD->draw(readout.strokes);
}

void MainFrm::DrawSetValue(int index, bool highlight) {
    if (!window_)
        return;
    // Index 0 picks the voltage display; any other index picks the second one, in step with the
    // choice of text below.
    stroke_glyphs::StrokeDisplay* display = window_->LcdPSetVC[index == 0 ? 0 : 1];
    // A stepped value shows at once, before the poll cycle sends it.
    if (display->draw(single_panel::setValueStrokes(index == 0 ? state.SetVText : state.SetCText),
                      highlight ? single_panel::kSetValueHighlightPen
                                : single_panel::kSetValuePlainPen))
        display->repaint();
}

void MainFrm::showOutputSwitch() {
    if (window_)
        window_->ImageOnOff->setPixmap(
            QPixmap::fromImage(single_panel::panelPicture(state.ImageOnOff)));
}

void MainFrm::showLockPicture() {
    if (window_)
        window_->ImageLock->setPixmap(
            QPixmap::fromImage(single_panel::panelPicture(state.ImageLock)));
}

void MainFrm::HighlightOutputButton() {
    if (!window_)
        return;
    MainFrmWindow& w = *window_;
    platform::setTextColour(w.LcdOutput, platform::colourFromValue(kHighlightText));
    const PictureItem hovered = single_panel::hoveredSwitchPicture(state.ImageOnOff);
    if (hovered != state.ImageOnOff) {
        // Read before state.ImageOnOff is replaced, because the tooltip must offer the opposite of
        // the state the switch showed when the pointer arrived.
        const bool on = showsOutputOn(state.ImageOnOff);
        state.ImageOnOff = hovered;
        showOutputSwitch();
        w.ImageOnOff->setToolTip(
            shell::plainToolTip(on ? MStr.Click_to_Output_Off : MStr.Click_to_Output_On));
    }
    // The caption copies the picture's tooltip on each move, so both offer the same action even
    // when the picture was already highlighted and its tooltip was left alone.
    w.LcdOutput->setToolTip(w.ImageOnOff->toolTip());
}

void MainFrm::ResetPanelHover() {
    if (!window_)
        return;
    platform::setTextColour(window_->LcdOutput, platform::colourFromValue(kPlainText));
    for (int i = 0; i < 2; ++i) {
        // This runs on every move over the panel, so a display that already has the plain pen is
        // not drawn again.
        if (window_->LcdPSetVC[i]->penValue() != single_panel::kSetValuePlainPen)
            DrawSetValue(i, false);
    }
    const PictureItem plain = single_panel::plainSwitchPicture(state.ImageOnOff);
    if (plain != state.ImageOnOff) {
        state.ImageOnOff = plain;
        showOutputSwitch();
    }
}

void MainFrm::ImageOnOff_Click() {
    // The click only raises a flag. Two clicks before the flag is taken down still leave one
    // pending toggle; they do not cancel each other.
    state.OutputTogglePending = true;
}

void MainFrm::LcdOutput_Click() {
    state.OutputTogglePending = true;
}

void MainFrm::LcdPSetVC_MouseMove(int index) {
    if (!window_)
        return;
    stroke_glyphs::StrokeDisplay* display = window_->LcdPSetVC[index];
    display->setToolTip(shell::plainToolTip(single_panel::setValueTooltip(state, index, MStr)));
    // The tooltip is renewed on each move, but the digits are redrawn only on the first one, while
    // the pen is still plain.
    if (display->penValue() == single_panel::kSetValuePlainPen)
        DrawSetValue(index, true);
}

void MainFrm::LcdPSetVC_MouseUp(int index, int button) {
    // Any caption other than Run counts as a running program.
    const bool programRunning = runStopCaption() != single_panel::RunStopCaption::Run;
    if (single_panel::mouseStep(state, index, button, programRunning))
        DrawSetValue(index, true);
}
