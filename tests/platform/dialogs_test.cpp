/*
 * Exercises the program's message and file dialogs in two forms: scripted ones that answer from
 * prepared lists and record what they were asked, and the Qt ones that show real boxes. The Qt
 * tests first check how buttons, icons and answers map to QMessageBox, without running a box. The
 * later ones run real dialogs; since a message blocks in its own event loop, a timer started
 * beforehand has to act on it from inside that loop.
 */
#include "platform/dialogs.h"
#include "platform/qt_dialogs.h"

#include "tests/support/scripted_dialogs.h"
#include "tests/support/wait_until.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::QtDialogs;
using test_support::ScriptedDialogs;
using test_support::UseDialogs;

TEST(ScriptedDialogs, AnswersFromTheScriptAndRecordsWhatWasShown) {
    ScriptedDialogs scripted;
    {
        // Makes platform::dialogs() return scripted until the block ends. scripted is declared
        // outside it, so its records can still be read once the previous dialogs are back.
        UseDialogs use(scripted);
        ASSERT_EQ(&platform::dialogs(), &scripted);
        // Answers are used in order by messages and paths in order by file dialogs: Yes goes to
        // the first message and Ok to the second, while the first path goes to openFile and the
        // second to saveFile.
        scripted.answer(Answer::Yes);
        scripted.answer(Answer::Ok);
        scripted.choosePath("/tmp/table.xls");
        scripted.choosePath("");

        auto& shown = platform::dialogs();
        EXPECT_EQ(shown.message(nullptr, "Save the table?", "VKT", Buttons::YesNo, Icon::Question),
                  Answer::Yes);
        EXPECT_EQ(shown.message(nullptr, "Saved.", "VKT"), Answer::Ok);
        EXPECT_EQ(shown.openFile(nullptr, "Open", "/tmp", "Excel (*.xls)"), "/tmp/table.xls");
        EXPECT_EQ(shown.saveFile(nullptr, "Save", "table.xls", "Excel (*.xls)"), "");
    }
    EXPECT_NE(&platform::dialogs(), &scripted) << "the real dialogs are back";

    EXPECT_EQ(scripted.texts(), (QStringList{"Save the table?", "Saved."}));
    ASSERT_EQ(scripted.messages().size(), 2);
    EXPECT_EQ(scripted.messages()[0].title, "VKT");
    EXPECT_EQ(scripted.messages()[0].buttons, Buttons::YesNo);
    EXPECT_EQ(scripted.messages()[0].icon, Icon::Question);
    ASSERT_EQ(scripted.fileDialogs().size(), 2);
    EXPECT_FALSE(scripted.fileDialogs()[0].save);
    EXPECT_TRUE(scripted.fileDialogs()[1].save);
    // For a save dialog, directory holds whatever was passed as the starting place, here a bare
    // file name.
    EXPECT_EQ(scripted.fileDialogs()[1].directory, "table.xls");
    EXPECT_EQ(scripted.fileDialogs()[1].filter, "Excel (*.xls)");
}

TEST(ScriptedDialogs, AScriptThatDoesNotFitFailsTheTestWithoutBlocking) {
    // The macro passes only if its statement produces exactly one non-fatal failure containing the
    // given text. The EXPECT_EQ inside must therefore hold: with no answer scripted, the message
    // reports the failure and still returns No, where a wrong fallback would add a second failure.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs scripted;
            EXPECT_EQ(scripted.message(nullptr, "Delete?", "VKT", Buttons::YesNo), Answer::No);
        },
        "without a scripted answer: \"VKT\": \"Delete?\"");
    // Yes is not among the OkCancel buttons, so the scripted answer is refused and the message
    // falls back to Cancel.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs scripted;
            scripted.answer(Answer::Yes);
            EXPECT_EQ(scripted.message(nullptr, "Done.", "VKT", Buttons::OkCancel), Answer::Cancel);
        },
        "not a button of the message \"Done.\"");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs scripted;
            EXPECT_EQ(scripted.openFile(nullptr, "Open", "", ""), "");
        },
        "open dialog without a scripted path");
    // The unused answer is reported when scripted is destroyed at the closing brace, which is
    // still inside the checked statement.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs scripted;
            scripted.answer(Answer::Ok);
        },
        "never used");
}

TEST(QtDialogs, MessageBoxShowsTextAsPlainTextWithItsButtons) {
    struct Case {
        Buttons buttons;
        QMessageBox::StandardButtons standard;
        Icon icon;
        QMessageBox::Icon boxIcon;
    };
    const Case cases[] = {
        {Buttons::Ok, QMessageBox::Ok, Icon::None, QMessageBox::NoIcon},
        {Buttons::YesNo, QMessageBox::Yes | QMessageBox::No, Icon::Question, QMessageBox::Question},
        {Buttons::OkCancel, QMessageBox::Ok | QMessageBox::Cancel, Icon::Warning,
         QMessageBox::Warning},
        {Buttons::YesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         Icon::Critical, QMessageBox::Critical},
    };
    // Markup that Qt's automatic format detection would render as rich text. text() returns the
    // same string in either format, so the textFormat check is the one that proves the tags are
    // shown literally.
    const QString fromFile = "<b>Supply 07</b> & <a href=\"x\">link</a>";
    for (const Case& c : cases) {
        const auto box = QtDialogs::makeMessageBox(nullptr, fromFile, "Title", c.buttons, c.icon);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->text(), fromFile);
        EXPECT_EQ(box->windowTitle(), "Title");
        EXPECT_EQ(box->standardButtons(), c.standard);
        EXPECT_EQ(box->icon(), c.boxIcon);
    }
}

TEST(QtDialogs, AnswerIsThePressedButtonOrTheBoxsNo) {
    struct Case {
        QMessageBox::StandardButton pressed;
        Buttons buttons;
        Answer answer;
    };
    // The NoButton rows cover a box that ended without a press. The answer is then the one that
    // declines: No for YesNo, but Cancel for YesNoCancel, which also has a No. A box with only Ok
    // can give nothing but Ok.
    const Case cases[] = {
        {QMessageBox::Yes, Buttons::YesNo, Answer::Yes},
        {QMessageBox::No, Buttons::YesNoCancel, Answer::No},
        {QMessageBox::Cancel, Buttons::OkCancel, Answer::Cancel},
        {QMessageBox::Ok, Buttons::Ok, Answer::Ok},
        {QMessageBox::NoButton, Buttons::Ok, Answer::Ok},
        {QMessageBox::NoButton, Buttons::YesNo, Answer::No},
        {QMessageBox::NoButton, Buttons::OkCancel, Answer::Cancel},
        {QMessageBox::NoButton, Buttons::YesNoCancel, Answer::Cancel},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtDialogs::answerFor(c.pressed, c.buttons), c.answer) << int(c.pressed);
}

TEST(QtDialogs, MessageWaitsForTheUsersButton) {
    // Press "No" on the box once it shows, from the box's own event loop.
    QMessageBox* seen = nullptr;
    // Repeats every 5 ms because the box may not be up at the first tick; until then the cast
    // gives null and the tick does nothing.
    QTimer presser;
    QObject::connect(&presser, &QTimer::timeout, [&] {
        seen = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (seen)
            seen->button(QMessageBox::No)->click();
    });
    presser.start(5);
    QtDialogs real;
    // No proves that the click arrived: a YesNoCancel box that ended without a press would answer
    // Cancel.
    EXPECT_EQ(real.message(nullptr, "Overwrite?", "VKT", Buttons::YesNoCancel), Answer::No);
    EXPECT_NE(seen, nullptr);
}

TEST(QtDialogs, TheSaveDialogLeavesTheOverwriteQuestionToTheProgram) {
    // A file that exists, picked in the real save dialog: the dialog asks nothing itself, since
    // the program asks its own question next.
    QTemporaryDir folder;
    const QString existing = folder.filePath("log.xls");
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old bytes");
    // Closing writes out the buffered bytes before the dialog sees the file, and lets the same
    // QFile be reopened for reading below.
    file.close();
    ScriptedDialogs scripted;
    scripted.useRealSaveDialog();
    scripted.choosePath(existing);
    EXPECT_EQ(scripted.saveFile(nullptr, "Save", "log.xls", "Excel (*.xls)"), existing);
    // An overwrite question raised by the dialog would be recorded among the texts, so the list
    // has to stay empty.
    EXPECT_EQ(scripted.texts().join('|').toStdString(), "") << "the dialog's own question";
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Picking the path must neither truncate nor rewrite the file.
    EXPECT_EQ(file.readAll(), "old bytes");
}

TEST(QtDialogs, AParentDeletedUnderItsOwnMessageGivesTheClosedBoxAnswer) {
    // The window closes while its message is up, as a panel closed under its own message does;
    // under the sanitizer build a box read or deleted after its parent went is a finding.
    for (const Buttons buttons : {Buttons::Ok, Buttons::YesNo, Buttons::YesNoCancel}) {
        SCOPED_TRACE(int(buttons));
        // QPointer turns null when the widget is deleted. Later ticks of the timer use that to
        // avoid a second delete, and the last check uses it to see that the parent is gone.
        QPointer<QWidget> parent = new QWidget;
        parent->show();
        bool shown = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            // Waits until the box is really up, so that the parent is deleted during the message
            // and not before it.
            if (!parent || !qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                return;
            shown = true;
            // Runs inside the event loop of the message, so message() is still on the call stack
            // when its parent, and any child box with it, is destroyed.
            delete parent.data();
        });
        closer.start(5);
        QtDialogs real;
        // closedAnswer works from the button set alone, so the expected answer does not depend on
        // a box that no longer exists.
        EXPECT_EQ(real.message(parent, "Supply lost.", "VKT", buttons),
                  platform::closedAnswer(buttons));
        // Without this, a message that returned before the timer found its box could pass
        // unnoticed.
        EXPECT_TRUE(shown);
        EXPECT_TRUE(parent.isNull());
    }
}

} // namespace
