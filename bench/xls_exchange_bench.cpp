// The ".xls" exchange of a full data log (1801 samples): the export (the block made from the log
// and written through a save file) over the time to write the same bytes to a new file in the
// same way (a save file, which the export must use and whose sync to the disk is most of the
// time), and the import (the file read, parsed and put into a log) over the time to read the
// bytes back. Prints the median ratios of one run.

#include "bench/bench_program.h"
#include "table_store/xls_pages.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench_program::require;

using namespace std::chrono;
using namespace program_tables;
using namespace table_store::xls;

constexpr int kRounds = 200;

// A supply wandering through its range with a few lost readings, at the supplies' precision.
LogValues fullLog() {
    LogValues log{};
    for (int i = 0; i < kLogSamples; ++i) {
        const bool lost = i % 97 == 50;
        log[0][i] = lost ? kNoReading : float(std::round(2000 + 1500 * std::sin(i / 40.0)) / 100);
        log[1][i] = lost ? kNoReading : float(std::round(2500 + 2000 * std::cos(i / 25.0)) / 1000);
    }
    return log;
}

double timeMs(const std::function<void()>& work) {
    const auto start = steady_clock::now();
    work();
    return duration<double, std::milli>(steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    require(folder.isValid(), "temporary folder");
    const LogValues log = fullLog();
    const BlockHeading heading{"03", "Bench 3", "night run"};
    const QByteArray bytes = std::get<QByteArray>(logFile(heading, &log, 3));

    std::vector<double> exportMs, writeMs, importMs, readMs;
    for (int k = 0; k < kRounds; ++k) {
        const QString exported = folder.filePath(QStringLiteral("export-%1.xls").arg(k));
        const QString plain = folder.filePath(QStringLiteral("plain-%1.xls").arg(k));
        exportMs.push_back(timeMs([&] {
            const FileContent made = logFile(heading, &log, 3);
            const QByteArray& out = std::get<QByteArray>(made);
            QSaveFile file(exported);
            require(file.open(QIODevice::WriteOnly) && file.write(out) == out.size() &&
                        file.commit(),
                    "export");
        }));
        writeMs.push_back(timeMs([&] {
            QSaveFile file(plain);
            require(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
                        file.commit(),
                    "write");
        }));
        importMs.push_back(timeMs([&] {
            QFile file(exported);
            require(file.open(QIODevice::ReadOnly), "import open");
            const auto parsed = parseLogFile(file.readAll());
            LogValues back{};
            std::int32_t interval = 0;
            applyLogImport(std::get<LogImport>(parsed), back, interval);
            require(back == log, "import gives the log back");
        }));
        readMs.push_back(timeMs([&] {
            QFile file(plain);
            require(file.open(QIODevice::ReadOnly) && file.readAll().size() == bytes.size(),
                    "read");
        }));
    }
    std::printf("log of %d samples, %lld bytes\n", kLogSamples,
                static_cast<long long>(bytes.size()));
    std::printf("export / writing the bytes: %.2f (target < 3)\n",
                median(exportMs) / median(writeMs));
    std::printf("import / reading the bytes: %.2f (target < 3)\n",
                median(importMs) / median(readMs));
    return 0;
}
