#pragma once

// A panel that records what the frame asks of it. Its unload can be held open, as the
// single-supply panel's is while its end-of-session command waits for the supply, and its
// opening can fail.

#include "shell/panel.h"

#include <QAction>
#include <QObject>
#include <QStringList>

#include <memory>

namespace shell_test {

// Holds a closing until the test releases it.
class Gate : public QObject {
    Q_OBJECT
public:
    bool held = false;
    void release() {
        held = false;
        emit released();
    }
signals:
    void released();
};

class FakePanel : public shell::Panel {
public:
    FakePanel(QString name, QAction* item, QStringList& log)
        : name_(name), item_(item), log_(log) {}

    QCoro::Task<> show() override;
    QCoro::Task<> unload() override;
    bool isOpen() const override { return open_; }
    void applyLanguage() override { ++recaptions; }

    Gate gate;               // held: unload waits for release()
    bool failShow = false;   // show() throws, as a load step whose port cannot be opened
    bool failUnload = false; // unload() throws, breaking its word; the panel stays open
    int recaptions = 0;

private:
    QString name_;
    QAction* item_;
    QStringList& log_;
    bool open_ = false;
};

// Both panels of a frame as fakes; the pointers stay valid while the frame lives.
struct FakePanels {
    QStringList log;
    FakePanel* single = nullptr;
    FakePanel* multi = nullptr;
    bool failMultiShow = false;
    bool holdSingleUnload = false;

    shell::PanelFactory factory();
};

} // namespace shell_test
