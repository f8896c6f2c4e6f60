#pragma once

// A window for the panel's waiting procedures without widgets or a line: it records what they
// ask and answers each exchange from a function at once.

#include "multi_panel/multi_host.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

struct FakeMultiHost : multi_panel::MultiHost {
    struct Sent {
        QString address;
        protocol::Command command;
        protocol::CallSite site;
    };
    std::vector<Sent> sent;
    std::function<QString(const Sent&)> reply;   // empty reply when unset
    std::function<void(const Sent&)> duringWait; // runs while an exchange waits
    bool pollTimer = true;
    int eventRuns = 0;
    int paints = 0;
    std::vector<bool> pointer; // every change of the busy pointer
    std::map<int, multi_panel::AxisLabels> labels;
    bool open = true;           // what stillOpen() answers while the opening is live
    std::vector<int> intervals; // every interval the poll timer was given, ms
    int redraws = 0;

    QCoro::Task<QString> MultiFutComm(QString address, protocol::Request request,
                                      protocol::CallSite site) override {
        sent.push_back({address, request.command(), site});
        const Sent asked = sent.back();
        if (duringWait)
            duringWait(asked);
        co_return reply ? reply(asked) : QString();
    }
    QCoro::Task<> letEventsRun() override {
        ++eventRuns;
        co_return;
    }
    bool stillOpen(const supply_session::OpeningToken& opening) override {
        return opening && opening->live() && open;
    }
    void setPollInterval(int milliseconds) override { intervals.push_back(milliseconds); }
    void DrawTrendPlots() override { ++redraws; }
    bool pollTimerEnabled() const override { return pollTimer; }
    void setPollTimerEnabled(bool enabled) override { pollTimer = enabled; }
    void showAxisLabels(int slot, const multi_panel::AxisLabels& shown) override {
        labels[slot] = shown;
    }
    void setBusyPointer(bool busy) override { pointer.push_back(busy); }
    void PaintConnectGrid() override { ++paints; }
};
