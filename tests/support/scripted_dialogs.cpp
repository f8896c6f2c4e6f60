#include "tests/support/scripted_dialogs.h"

#include "platform/qt_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace test_support {

namespace {

using platform::Answer;
using platform::Buttons;

bool offers(Buttons buttons, Answer answer) {
    switch (buttons) {
    case Buttons::Ok:
        return answer == Answer::Ok;
    case Buttons::YesNo:
        return answer == Answer::Yes || answer == Answer::No;
    case Buttons::OkCancel:
        return answer == Answer::Ok || answer == Answer::Cancel;
    case Buttons::YesNoCancel:
        return answer != Answer::Ok;
    }
    return false;
}

} // namespace

ScriptedDialogs::~ScriptedDialogs() {
    EXPECT_TRUE(answers_.isEmpty()) << answers_.size() << " scripted message answer(s) never used";
    EXPECT_TRUE(paths_.isEmpty()) << "scripted paths never used: "
                                  << paths_.join(QStringLiteral(", ")).toStdString();
}

QStringList ScriptedDialogs::texts() const {
    QStringList result;
    for (const Message& shown : messages_)
        result.append(shown.text);
    return result;
}

void ScriptedDialogs::clearRecord() {
    messages_.clear();
    fileDialogs_.clear();
}

Answer ScriptedDialogs::message(QWidget*, const QString& text, const QString& title,
                                Buttons buttons, platform::Icon icon) {
    messages_.append(Message{text, title, buttons, icon});
    if (answers_.isEmpty()) {
        ADD_FAILURE() << "message box without a scripted answer: \"" << title.toStdString()
                      << "\": \"" << text.toStdString() << "\"";
        return platform::closedAnswer(buttons);
    }
    const Answer next = answers_.takeFirst();
    if (!offers(buttons, next)) {
        ADD_FAILURE() << "the scripted answer is not a button of the message \""
                      << text.toStdString() << "\"";
        return platform::closedAnswer(buttons);
    }
    return next;
}

QString ScriptedDialogs::chosenPath(const FileDialog& dialog) {
    fileDialogs_.append(dialog);
    if (paths_.isEmpty()) {
        ADD_FAILURE() << (dialog.save ? "save" : "open") << " dialog without a scripted path: \""
                      << dialog.title.toStdString() << "\"";
        return QString();
    }
    return paths_.takeFirst();
}

QString ScriptedDialogs::openFile(QWidget*, const QString& title, const QString& directory,
                                  const QString& filter) {
    return chosenPath(FileDialog{false, title, directory, filter});
}

namespace {
constexpr int kGiveUpTicks = 2000; // of 5 ms each at least; the dialog needs a few
} // namespace

QString ScriptedDialogs::saveFile(QWidget* parent, const QString& title, const QString& suggested,
                                  const QString& filter) {
    const QString path = chosenPath(FileDialog{true, title, suggested, filter});
    if (!realSaveDialog_ || path.isEmpty())
        return path;
    // The program's own save dialog, in which the path is picked as a person picks it: the
    // name chosen, then Save pressed. A question the dialog asks by itself is recorded with the
    // program's messages and answered Yes, so the dialog goes on.
    bool picked = false;
    int ticks = 0;
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog that does not go however it is answered: give up rather than hang the run.
        if (++ticks == kGiveUpTicks && modal) {
            ADD_FAILURE() << "the save dialog did not close: " << modal->metaObject()->className();
            QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages_.append({box->text(), box->windowTitle(), platform::Buttons::YesNo,
                              platform::Icon::Question});
            if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                QMetaObject::invokeMethod(yes, &QAbstractButton::click, Qt::QueuedConnection);
            return;
        }
        if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && !picked) {
            const auto* buttons = dialog->findChild<QDialogButtonBox*>();
            if (!buttons)
                return;
            for (QAbstractButton* button : buttons->buttons())
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                    picked = true;
                    dialog->selectFile(path);
                    // Pressed once this tick has ended: a question the press raises waits in a
                    // loop of its own, where the next ticks answer it.
                    QMetaObject::invokeMethod(button, &QAbstractButton::click,
                                              Qt::QueuedConnection);
                    return;
                }
        }
    });
    person.start(5);
    return platform::QtDialogs().saveFile(parent, title, suggested, filter);
}

} // namespace test_support
