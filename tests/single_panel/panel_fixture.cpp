/*
 * Runs the real main window and single-supply panel against an emulated bus. start must come
 * first: it sets up the bus and the program settings, then loads the main window, whose factory
 * stores the panel pointer that the other helpers use. openSingle then opens the panel, and the
 * remaining helpers drive it or read the frames that the bus received.
 */
#include "panel_fixture.h"

#include "shell/program_settings.h"

#include "tests/support/wait_until.h"

#include <QComboBox>
#include <QLabel>
#include <QStatusBar>

// The window goes before the bus, so the bus is still there while the window and its panel are
// destroyed.
void PanelTest::TearDown() {
    frame.reset();
    line.reset();
}

void PanelTest::start(const std::vector<std::string>& supplies) {
    ASSERT_TRUE(folder.isValid());
    useDialogs.emplace(dialogs);
    line = std::make_unique<test_support::EmulatedBus>(supplies);
    line->pointComPort(1);
    shell::ProgramSettings& settings = shell::programSettings();
    settings.folder = folder.path();
    settings.databasePassword = QStringLiteral("panel-test");
    settings.printoutFolder = folder.path();
    settings.languageMenuOn = false;

    MDIFrm::Options options;
    // The main window owns the panel; the fixture keeps a plain pointer, valid only as long as
    // that panel lives.
    options.panels.single = [this](MDIFrm& made) {
        auto single = std::make_unique<MainFrm>(made);
        panel = single.get();
        return single;
    };
    options.endProgram = [this](int code) { endedWith = code; };
    frame = std::make_unique<MDIFrm>(std::move(options));
    QString error;
    ASSERT_TRUE(frame->MDIForm_Load(&error)) << error.toStdString();
    ASSERT_EQ(frame->controlData().CommPortNo, 1);
}

void PanelTest::openSingle() {
    test_support::runTask(frame->MnuSC_S_Click(), std::chrono::seconds(10));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isOpen());
}

void PanelTest::chooseAddress(int address) {
    QComboBox* list = PanelControls(*panel).CmbAddr;
    // Setting the index from code does not emit activated, so the click handler is run by hand
    // below.
    list->setCurrentIndex(address);
    test_support::runTask(panel->CmbAddr_Click(), std::chrono::seconds(10));
}

QStringList PanelTest::frames() const {
    QStringList list;
    // The last character of each frame is dropped, so tests compare the text before it.
    for (const std::string& text : line->receivedFrames())
        list << QString::fromStdString(text).chopped(1);
    return list;
}

bool PanelTest::waitForFrames(int count, std::chrono::milliseconds deadline) {
    return test_support::waitUntil([&] { return frames().size() >= count; }, deadline);
}

void PanelTest::letThePollRun(int ticks) {
    // With the poll timer stopped no tick would come, so the wait is skipped and only the pending
    // events and bytes are dealt with.
    if (panel && panel->TimerGETD.isActive()) {
        int ticked = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&panel->TimerGETD, &QTimer::timeout, [&ticked] { ++ticked; });
        EXPECT_TRUE(test_support::waitUntil([&] { return ticked >= ticks; }))
            << ticked << " of " << ticks << " ticks";
        QObject::disconnect(counting);
    }
    EXPECT_TRUE(test_support::settleEvents());
    EXPECT_TRUE(line->receiveEverythingWritten());
}

void PanelTest::expectNothingMore(int ticks) {
    // Counted before the poll runs, so that frames from earlier steps do not fail the check.
    const int before = int(frames().size());
    letThePollRun(ticks);
    EXPECT_EQ(frames().size(), before)
        << "further frames: " << frames().mid(before).join(' ').toStdString();
}

QString PanelTest::statusPanel(int index) const {
    return PanelControls(*panel).StatusPanels[index]->text();
}
