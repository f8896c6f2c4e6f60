#pragma once

// Dialogs answered from a script, for tests: every message and file dialog is recorded, and
// answered with the next scripted answer instead of waiting for a user.

#include "platform/dialogs.h"

#include <QList>
#include <QString>

namespace test_support {

class ScriptedDialogs : public platform::Dialogs {
public:
    struct Message {
        QString text;
        QString title;
        platform::Buttons buttons;
        platform::Icon icon;
    };
    struct FileDialog {
        bool save; // false: open
        QString title;
        QString directory; // the directory of an open dialog, the suggested name of a save dialog
        QString filter;
    };

    ScriptedDialogs() = default;
    // Answers scripted but never asked for fail the test.
    ~ScriptedDialogs() override;

    // The answer to the next message box. A message box with no scripted answer fails the test
    // and is answered Ok, No or Cancel (its "no"), so the test goes on instead of blocking.
    void answer(platform::Answer next) { answers_.append(next); }
    // The path the next open or save dialog returns; an empty path is a cancelled dialog. A file
    // dialog with no scripted path fails the test and is cancelled.
    void choosePath(const QString& next) { paths_.append(next); }

    // Save dialogs from now on are the program's real ones, in which the scripted path is picked;
    // a question the dialog asks by itself is recorded among the messages (and answered Yes).
    void useRealSaveDialog() { realSaveDialog_ = true; }

    const QList<Message>& messages() const { return messages_; }
    QStringList texts() const;
    const QList<FileDialog>& fileDialogs() const { return fileDialogs_; }
    // Forgets what was shown (the script is kept).
    void clearRecord();

    platform::Answer message(QWidget* parent, const QString& text, const QString& title,
                             platform::Buttons buttons = platform::Buttons::Ok,
                             platform::Icon icon = platform::Icon::None) override;
    QString openFile(QWidget* parent, const QString& title, const QString& directory,
                     const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& suggested,
                     const QString& filter) override;

private:
    QString chosenPath(const FileDialog& dialog);

    QList<platform::Answer> answers_;
    QStringList paths_;
    QList<Message> messages_;
    QList<FileDialog> fileDialogs_;
    bool realSaveDialog_ = false;
};

// Makes `dialogs` the program's dialogs while it lives:
//     ScriptedDialogs dialogs;
//     UseDialogs use(dialogs);
// Kept apart from ScriptedDialogs and inline.
class UseDialogs {
public:
    explicit UseDialogs(platform::Dialogs& dialogs) : dialogs_(dialogs) {
        platform::setDialogs(&dialogs);
    }
    ~UseDialogs() {
        if (&platform::dialogs() == &dialogs_)
            platform::setDialogs(nullptr);
    }
    UseDialogs(const UseDialogs&) = delete;
    UseDialogs& operator=(const UseDialogs&) = delete;

private:
    platform::Dialogs& dialogs_;
};

} // namespace test_support
