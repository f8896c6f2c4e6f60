/*
 * Runs each station executable as a real process and judges it from outside, by the frames the
 * emulated supply received and the database left in the folder. The program is copied into a
 * temporary folder and learns its ports and password from environment variables. Once the session
 * frame arrives, or the wait runs out, the process is terminated, and only then are frame order
 * and database checked.
 */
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

#include <signal.h>

namespace {

using namespace std::chrono_literals;

struct StationExecutable {
    const char* name;
    const char* path;
};

class StationProgram : public ::testing::TestWithParam<StationExecutable> {};

// Each station executable, started beside its own "Calibration.ini" in a folder of its own,
// against the emulated supply, and ended by its process id.
TEST_P(StationProgram, StartsAgainstTheSupplyAndCreatesItsDatabase) {
    QTemporaryDir folder;
    const QString program = QDir(folder.path()).filePath(GetParam().name);
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(GetParam().path), program));
    test_support::EmulatedBus bus({"00:40V/5A,serial=STATION0"});

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("TRIMWELL_DB_PASSWORD", "station-password");
    environment.insert("COM1", QString::fromStdString(bus.portPath()));
    // Nothing creates this path in the fresh folder, so these three ports cannot be opened.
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
    // A time-out is not fatal here, so the process is still ended below and the frames received so
    // far are printed.
    EXPECT_TRUE(test_support::waitUntil(sessSent, 20s));
    ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), SIGTERM), 0);
    EXPECT_TRUE(process.waitForFinished(10000));

    // The serial number's rows from the first on, then the identification and the session.
    const auto frames = bus.receivedFrames();
    const std::string all = ::testing::PrintToString(frames);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), "GEEP00156\r") << all;
    const auto gmax = std::find(frames.begin(), frames.end(), "GMAX00\r");
    ASSERT_NE(gmax, frames.end()) << all;
    // rfind with position 0 matches only at the start of the frame, so this is a prefix test.
    EXPECT_TRUE(std::all_of(frames.begin(), gmax, [](const std::string& f) {
        return f.rfind("GEEP00", 0) == 0;
    })) << all;
    // Guards gmax[1], which would read past the end if GMAX00 were the last frame.
    ASSERT_NE(gmax + 1, frames.end()) << all;
    EXPECT_EQ(gmax[1], "SESS00\r") << all;
    const QString database = QDir(folder.path()).filePath("Calibration.dt");
    ASSERT_TRUE(QFileInfo::exists(database)) << "beside the program";
    // The password must equal the TRIMWELL_DB_PASSWORD value given to the process.
    auto opened = calibration_wizard::openCalibrationDatabase(database, "station-password");
    ASSERT_TRUE(opened.db);
    EXPECT_TRUE(opened.db->hasTable("TB1"));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, StationProgram,
    ::testing::Values(StationExecutable{"Trimwell-station0", TRIMWELL_STATION0_PATH},
                      StationExecutable{"Trimwell-station1", TRIMWELL_STATION1_PATH},
                      StationExecutable{"Trimwell-station2", TRIMWELL_STATION2_PATH}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "Trimwell-station0"
        // becomes "Trimwellstation0".
        std::string name = info.param.name;
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });

} // namespace
