#pragma once

// A frame on a fresh folder: the control database and the language files live in a temporary
// folder, message boxes are answered from a script, and the end of the program is recorded.

#include "shell/control_data.h"
#include "shell/m_str.h"
#include "shell/mdi_frm.h"
#include "shell/panel.h"
#include "shell/program_settings.h"

#include "tests/support/qt_printers.h"
#include "tests/support/scripted_dialogs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

namespace shell_test {

inline const QString kPassword = QStringLiteral("pw-4711-test");

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        saved_ = shell::programSettings();
        shell::ProgramSettings& settings = shell::programSettings();
        settings.folder = folder.path();
        settings.databasePassword = kPassword;
        settings.printoutFolder = folder.path();
        settings.languageMenuOn = false;
        MStr.Run = QStringLiteral("left over from an earlier test");
    }
    void TearDown() override {
        frame.reset();
        shell::programSettings() = saved_;
    }

    // Makes a frame (panels from the factory, empty panels for functions left out); does not
    // start it.
    MDIFrm& makeFrame(shell::PanelFactory panels = {}) {
        frame.reset();
        MDIFrm::Options options;
        options.panels = std::move(panels);
        options.endProgram = [this](int code) { endedWith = code; };
        frame = std::make_unique<MDIFrm>(std::move(options));
        // Not the default, so a test sees that the start-up reads the stored port.
        frame->controlData().CommPortNo = 9;
        return *frame;
    }
    // Makes and starts a frame; the start-up must succeed.
    MDIFrm& startFrame(shell::PanelFactory panels = {}) {
        MDIFrm& made = makeFrame(std::move(panels));
        QString error;
        EXPECT_TRUE(made.MDIForm_Load(&error)) << error.toStdString();
        return made;
    }
    // Ends the run: the frame goes and the database is released.
    void stopFrame() { frame.reset(); }

    QString path(const QString& name) const { return folder.filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes) const;
    // The Property of a SYS row as the file holds it; nothing when the row is missing.
    std::optional<QString> storedSetting(const QString& object) const;
    // Runs one statement on the open database and expects it to succeed.
    void execute(const QString& sql) const;

    QTemporaryDir folder;
    test_support::ScriptedDialogs dialogs;
    test_support::UseDialogs useDialogs{dialogs};
    std::unique_ptr<MDIFrm> frame;
    std::optional<int> endedWith;

private:
    shell::ProgramSettings saved_;
};

} // namespace shell_test
