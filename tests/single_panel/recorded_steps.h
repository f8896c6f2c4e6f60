#pragma once

// The steps a procedure takes over a fake view, written down in their order. Every exchange is
// one step, the command sent with word and parameter run together ("GEEP004"), and is answered
// from a script by its command word (then with the empty reply of a silent supply).

#include "protocol/call_sites.h"
#include "protocol/command_frame.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QStringList>

#include <functional>

class RecordedSteps {
public:
    QStringList steps;
    QHash<QString, QStringList> replies;
    // Runs inside every exchange, after it is written down, as a window event would while the
    // exchange waits; it may throw.
    std::function<void(const QString& word)> duringExchange = [](const QString&) {};

    QCoro::Task<QString> exchange(protocol::Request request) {
        const QString word = QString::fromLatin1(protocol::commandWord(request.command()));
        steps << word + QString::fromStdString(request.parameter());
        duringExchange(word);
        QStringList& script = replies[word];
        co_return script.isEmpty() ? QString() : script.takeFirst();
    }
    void step(const QString& text) { steps << text; }
};
