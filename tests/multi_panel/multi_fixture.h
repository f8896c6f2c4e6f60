#pragma once

// The frame with the real multi-supply panel (and the real single-supply panel for switching) on
// a fresh folder, its COM1 pointing at an emulated supply line paced at 9600 baud.

#include "multi_panel/multi_frm.h"
#include "multi_window_controls.h"
#include "shell/mdi_frm.h"
#include "single_panel/main_frm.h"

#include "tests/support/emulated_bus.h"
#include "tests/support/scripted_dialogs.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

class MultiPanelTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Starts the line with these supplies and a frame whose "Multi" makes a MultiFrm and whose
    // "Single" makes a MainFrm, and shows the frame. With no line (nullopt) COM1 is left as it
    // is. The database goes into `subfolder` of the test's folder when one is named.
    void start(const std::optional<std::vector<std::string>>& supplies,
               const QString& subfolder = {});
    // Leaves only the first `count` roster rows (addresses "00" ...), so an opening asks fewer
    // addresses.
    void keepRosterRows(int count);
    // The shared recordsets read the tables again (after a change made with execute()).
    void requery();
    // Runs a statement on the open database.
    void execute(const QString& sql, const QVariantList& params = {});
    // The Property of a SYS row as the file holds it; nothing when the row is missing; and the
    // number of rows with that Object.
    std::optional<QString> storedSetting(const QString& object) const;
    int settingRows(const QString& object) const;

    // "Multi" and "Single" as the menu runs them, to the end of the load step.
    void openMulti();
    void openSingle();

    // The frames the line received, without their CR, oldest first.
    QStringList frames() const;
    bool waitForFrames(int count, std::chrono::milliseconds deadline = std::chrono::seconds(5));
    // Lets `timer` tick `ticks` times (when one is given), lets what that and anything else set
    // off run its course, and waits until every frame written has reached the line: the
    // positive end after which frames() shows what was sent and nothing more.
    void letRun(QTimer* timer = nullptr, int ticks = 3);
    // letRun(), then expects no further frame.
    void expectNothingMore(QTimer* timer = nullptr, int ticks = 3);

    // The controls of the open window, found by their names.
    MultiWindowControls window() const { return MultiWindowControls(multi->form()); }
    QString statusPanel(int index) const;

    QTemporaryDir folder;
    test_support::ScriptedDialogs dialogs;
    std::optional<test_support::UseDialogs> useDialogs;
    std::unique_ptr<test_support::EmulatedBus> line;
    std::unique_ptr<MDIFrm> frame;
    MultiFrm* multi = nullptr;
    MainFrm* single = nullptr;
    std::optional<int> endedWith;
};
