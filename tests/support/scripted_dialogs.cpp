#include "tests/support/scripted_dialogs.h"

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

QString ScriptedDialogs::saveFile(QWidget*, const QString& title, const QString& suggested,
                                  const QString& filter) {
    return chosenPath(FileDialog{true, title, suggested, filter});
}

} // namespace test_support
