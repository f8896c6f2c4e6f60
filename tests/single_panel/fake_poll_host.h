/*
 * Plays the panel's part for a polling cycle with plain fields in place of a serial line, a clock
 * and widgets. A test fills in fields such as answer, boxText and cells; the const getters hand
 * them to the cycle, and the other overrides write what the cycle does into fields the test then
 * checks. The caption goes both ways, being read, set and reset through the same field. Nothing is
 * cleared between exchanges, so lists and counters cover the object's whole life.
 */
#pragma once

// A PollHost that answers exchanges from a script at once and records what the cycle sends and
// what it does to the controls.

#include "single_panel/poll_host.h"

#include <QString>
#include <QStringList>

#include <functional>

class FakePollHost : public single_panel::PollHost {
public:
    using RunStopCaption = single_panel::RunStopCaption;
    using Page = single_panel::Page;

    // The command as sent, word and parameter run together ("VOLT123"), gets its reply here.
    std::function<QString(const QString& command)> answer = [](const QString&) {
        // A test that sets no script gets an empty reply to each exchange.
        return QString();
    };
    // Runs inside every exchange, as a window event would while the exchange waits.
    std::function<void(const QString& command)> duringExchange = [](const QString&) {};

    QStringList sent;
    QList<int> awaited; // characters each exchange awaited
    int pauses = 0;

    QString boxText[2];
    QString cells[21][3]; // FGridE rows 0-20, columns 0-2
    RunStopCaption caption = RunStopCaption::Run;
    Page page = Page::InternalTimedProgram;
    bool busy = false;

    int readouts = 0;
    QList<int> setValueDraws;
    int lampToggles = 0;
    bool lampHidden = false;
    bool displayVisible = true;
    bool regulationCc = false;
    bool outputTooltipTurnsOn = false;
    int outputShown = 0;
    int lockShown = 0;
    QString timerCaption;
    bool timerVisible = false;
    int programEnded = 0;
    int tableButtonUpdates = 0;
    bool programPictureVisible = false;

    // The order matters: the command is recorded first, then the hook runs, and the reply is asked
    // for last, so a hook that changes the script or a field still affects this same exchange.
    QCoro::Task<QString> FutComm(protocol::Request request, protocol::CallSite site) override {
        const QString command = QString::fromLatin1(protocol::commandWord(request.command())) +
                                QString::fromStdString(request.parameter());
        sent << command;
        // Appended once per exchange, as sent is, so awaited[i] belongs to sent[i].
        awaited << protocol::callSite(site).awaited;
        duringExchange(command);
        co_return answer(command);
    }
    // The length is ignored and no time passes; only the number of pauses can be checked.
    QCoro::Task<> Delay(float) override {
        ++pauses;
        co_return;
    }
    bool lineBusy() const override { return busy; }

    QString setValueBoxText(int index) const override { return boxText[index]; }
    QString externalStepCell(int row, int column) const override { return cells[row][column]; }
    RunStopCaption runStopCaption() const override { return caption; }
    Page currentPage() const override { return page; }

    void showOutputSwitch() override { ++outputShown; }
    void setOutputSwitchTooltip(bool clickTurnsOn) override { outputTooltipTurnsOn = clickTurnsOn; }
    void showLockPicture() override { ++lockShown; }
    void setProgramTimerCaption(const QString& text) override { timerCaption = text; }
    void setProgramTimerVisible(bool visible) override { timerVisible = visible; }
    void setRunStopCaption(RunStopCaption text) override { caption = text; }
    // The caption goes back to Run here, so a later runStopCaption() in the same cycle already
    // sees the program as ended.
    void showProgramEnded() override {
        ++programEnded;
        caption = RunStopCaption::Run;
    }
    void UpdateTableButtons() override { ++tableButtonUpdates; }
    void setProgramPictureVisible(bool visible) override { programPictureVisible = visible; }
    void DrawReadout() override { ++readouts; }
    void DrawSetValue(int index, bool) override { setValueDraws << index; }
    void showRegulationMode(bool cc) override { regulationCc = cc; }
    void toggleSamplingLamp() override {
        ++lampToggles;
        lampHidden = false;
    }
    void hideSamplingLamp() override { lampHidden = true; }
    void setDisplayAreaVisible(bool visible) override { displayVisible = visible; }
};
