#include "calibration_wizard/calibration_database.h"
#include "tests/support/emulated_bus.h"
#include "tests/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace std::chrono_literals;

// The station executable of mode 0, started beside its own "Calibration.ini" in a folder of
// its own, against the emulated supply.
TEST(StationProgram, ModeZeroStartsAgainstTheSupplyAndCreatesItsDatabase) {
    QTemporaryDir folder;
    const QString program = QDir(folder.path()).filePath("Trimwell-station0");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TRIMWELL_STATION0_PATH), program));
    test_support::EmulatedBus bus({"00:40V/5A,serial=STATION0"});

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("TRIMWELL_DB_PASSWORD", "station-password");
    environment.insert("COM1", QString::fromStdString(bus.portPath()));
    for (const char* com : {"COM2", "COM3", "COM4"})
        environment.insert(com, QDir(folder.path()).filePath("no-port"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(10000));

    const auto sessSent = [&] {
        const auto frames = bus.receivedFrames();
        return std::find(frames.begin(), frames.end(), "SESS00\r") != frames.end();
    };
    EXPECT_TRUE(test_support::waitUntil(sessSent, 20s));
    process.kill();
    process.waitForFinished(10000);

    const auto frames = bus.receivedFrames();
    ASSERT_GE(frames.size(), 6u);
    EXPECT_EQ(frames[0], "GEEP00156\r");
    EXPECT_EQ(frames[4], "GMAX00\r");
    EXPECT_EQ(frames[5], "SESS00\r");
    const QString database = QDir(folder.path()).filePath("Calibration.dt");
    ASSERT_TRUE(QFileInfo::exists(database)) << "beside the program";
    auto opened = calibration_wizard::openCalibrationDatabase(database, "station-password");
    ASSERT_TRUE(opened.db);
    EXPECT_TRUE(opened.db->hasTable("TB1"));
}

} // namespace
