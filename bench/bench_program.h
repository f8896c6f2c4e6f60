#pragma once

// What the benchmarks that run the whole program share: the platform, the emulator as a child
// process, the program's frame in a temporary folder, and CPU time.

#include "shell/control_database.h"
#include "shell/mdi_frm.h"
#include "shell/program_settings.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include <sys/resource.h>

namespace bench_program {

// Ends the benchmark with a message when what it needs failed.
inline void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::exit(1);
    }
}

// A control database with its base tables in `folder`; ends the benchmark when it cannot be made.
inline std::unique_ptr<platform::db::Database> openBaseDatabase(const QString& folder,
                                                                const QString& password) {
    platform::db::Error error;
    auto db = shell::openControlDatabase(folder, password, &error);
    require(db != nullptr, "database");
    QStringList errors;
    shell::ensureBaseTables(*db, &errors);
    require(errors.isEmpty(), "base tables");
    return db;
}

// The offscreen platform, unless a display or a platform was chosen. Before QApplication.
inline void useOffscreenWithoutDisplay() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The supply emulator built beside the benchmarks, started with these arguments; its first line
// of output is the device path of its port.
inline bool startEmulator(QProcess& emulator, const QStringList& arguments, QString& device) {
    const QString tool = QCoreApplication::applicationDirPath() + "/../emulators/supply-emulator";
    emulator.setProgram(tool);
    emulator.setArguments(arguments);
    emulator.start();
    if (!emulator.waitForStarted(5000) || !emulator.waitForReadyRead(5000)) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(tool));
        return false;
    }
    device = QString::fromLocal8Bit(emulator.readLine()).trimmed();
    return !device.isEmpty();
}

// The program's frame loaded with its settings in `folder`; null, with the reason printed, when
// start-up failed.
inline std::unique_ptr<MDIFrm> loadFrame(const QString& folder, MDIFrm::Options options) {
    shell::programSettings().folder = folder;
    shell::programSettings().databasePassword = QStringLiteral("bench");
    options.endProgram = [](int) {};
    auto frame = std::make_unique<MDIFrm>(std::move(options));
    QString error;
    if (!frame->MDIForm_Load(&error)) {
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(error));
        return nullptr;
    }
    return frame;
}

inline double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Every thread of this process, its children not included.
inline double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace bench_program
