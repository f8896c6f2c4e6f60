/*
 * Builds the frame a multi-panel test runs against and then drives it. start() puts the scripted
 * dialogs, the emulated line and the program settings in place before it loads the frame, so it
 * has to run before the other helpers. The database helpers use the connection and recordsets of
 * that loaded frame. The traffic helpers compare what the line has received, after waiting for
 * timers, events and pending writes.
 */
#include "multi_fixture.h"

#include "platform/database.h"
#include "shell/program_settings.h"

#include "tests/support/wait_until.h"

#include <QDir>
#include <QLabel>

void MultiPanelTest::TearDown() {
    // The frame goes first, so the line still exists while the panels shut down. multi and single
    // point to panels handed over to the frame and must not be used after this.
    frame.reset();
    line.reset();
}

void MultiPanelTest::start(const std::optional<std::vector<std::string>>& supplies,
                           const QString& subfolder) {
    ASSERT_TRUE(folder.isValid());
    const QString path = subfolder.isEmpty() ? folder.path() : folder.filePath(subfolder);
    ASSERT_TRUE(QDir().mkpath(path));
    useDialogs.emplace(dialogs);
    if (supplies) {
        line = std::make_unique<test_support::EmulatedBus>(*supplies);
        line->pointComPort(1);
    }
    // The settings are one object for the whole program, so values from an earlier test would
    // still be there. They are set on each start, before the frame loads.
    shell::ProgramSettings& settings = shell::programSettings();
    settings.folder = path;
    settings.databasePassword = QStringLiteral("multi-test");
    settings.printoutFolder = path;
    settings.languageMenuOn = false;

    MDIFrm::Options options;
    options.panels.multi = [this](MDIFrm& made) {
        auto panel = std::make_unique<MultiFrm>(made);
        // The frame takes ownership and the test keeps only a plain pointer. It stays null until
        // the frame asks for the panel, which openMulti() checks.
        multi = panel.get();
        return panel;
    };
    options.panels.single = [this](MDIFrm& made) {
        auto panel = std::make_unique<MainFrm>(made);
        single = panel.get();
        return panel;
    };
    options.endProgram = [this](int code) { endedWith = code; };
    frame = std::make_unique<MDIFrm>(std::move(options));
    QString error;
    ASSERT_TRUE(frame->MDIForm_Load(&error)) << error.toStdString();
    frame->show();
}

void MultiPanelTest::execute(const QString& sql, const QVariantList& params) {
    platform::db::Error error;
    ASSERT_GE(frame->controlData().Db->execute(sql, params, &error), 0)
        << error.message.toStdString();
}

void MultiPanelTest::keepRosterRows(int count) {
    // The addresses are compared as numbers, not as text: a count of 3 keeps "00", "01" and "02".
    // The recordsets still hold the deleted rows until requery().
    execute(QStringLiteral("DELETE FROM MultiPS WHERE CAST(AddressID AS INTEGER) >= ?"), {count});
    requery();
    ASSERT_EQ(frame->controlData().RsMultiPS->recordCount(), count);
}

void MultiPanelTest::requery() {
    platform::db::Error error;
    ASSERT_TRUE(frame->controlData().RsSys->requery(&error)) << error.message.toStdString();
    ASSERT_TRUE(frame->controlData().RsMultiPS->requery(&error)) << error.message.toStdString();
}

std::optional<QString> MultiPanelTest::storedSetting(const QString& object) const {
    platform::db::Error error;
    auto rows = frame->controlData().Db->openQuery(
        QStringLiteral("SELECT Property FROM SYS WHERE Object = ?"), {object}, &error);
    if (!rows || rows->recordCount() == 0)
        return std::nullopt;
    rows->moveFirst();
    return rows->value(0).toString();
}

int MultiPanelTest::settingRows(const QString& object) const {
    platform::db::Error error;
    auto rows = frame->controlData().Db->openQuery(
        QStringLiteral("SELECT Property FROM SYS WHERE Object = ?"), {object}, &error);
    // A failed query gives -1, so it can't pass for a setting with no rows.
    return rows ? rows->recordCount() : -1;
}

void MultiPanelTest::openMulti() {
    test_support::runTask(frame->MnuSC_M_Click(), std::chrono::seconds(15));
    ASSERT_NE(multi, nullptr);
    ASSERT_TRUE(multi->isOpen());
}

void MultiPanelTest::openSingle() {
    test_support::runTask(frame->MnuSC_S_Click(), std::chrono::seconds(15));
    ASSERT_NE(single, nullptr);
    ASSERT_TRUE(single->isOpen());
}

QStringList MultiPanelTest::frames() const {
    QStringList list;
    for (const std::string& text : line->receivedFrames())
        list << QString::fromStdString(text).chopped(1);
    return list;
}

bool MultiPanelTest::waitForFrames(int count, std::chrono::milliseconds deadline) {
    return test_support::waitUntil([&] { return frames().size() >= count; }, deadline);
}

void MultiPanelTest::letRun(QTimer* timer, int ticks) {
    if (timer) {
        int ticked = 0;
        // The counter is a local variable captured by reference, so the connection must be cut
        // before this block ends. The wait uses EXPECT, which carries on after a timeout and still
        // reaches the disconnect.
        const QMetaObject::Connection counting =
            QObject::connect(timer, &QTimer::timeout, [&ticked] { ++ticked; });
        EXPECT_TRUE(test_support::waitUntil([&] { return ticked >= ticks; }))
            << ticked << " of " << ticks << " ticks";
        QObject::disconnect(counting);
    }
    EXPECT_TRUE(test_support::settleEvents());
    EXPECT_TRUE(line->receiveEverythingWritten());
}

void MultiPanelTest::expectNothingMore(QTimer* timer, int ticks) {
    // Frames written earlier but not yet received also count as further ones, so the line should
    // be quiet before this call.
    const int before = int(frames().size());
    letRun(timer, ticks);
    EXPECT_EQ(frames().size(), before)
        << "further frames: " << frames().mid(before).join(' ').toStdString();
}

QString MultiPanelTest::statusPanel(int index) const {
    return window().StatusPanels(index)->text();
}
