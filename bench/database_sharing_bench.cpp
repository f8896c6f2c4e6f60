// What keeping the control database safe to share costs:
// - a file dialog: every database closed while it runs and opened afresh after it (the file
//   looked at first, read-only, to see that it is still the database; the key derived again, the
//   shared recordsets read again), with and without a saved data log still in the write-ahead
//   log (which the closing copies into the file), over a budget of 0.25 s, less than a file
//   dialog takes to appear (target under 1);
// - the share of an autocommitted row update that goes to checking, before and after, that its
//   files are still the folder's and the database file not written over in place (target under
//   0.25), and those checks over one sync of the disk, which a journal mode holding no lock
//   between writes would charge each write instead (target under 1).
// Prints the medians of one run; ends with 1 when one misses its target.

#include "bench/bench_program.h"
#include "platform/database.h"
#include "platform/database_vfs.h"
#include "shell/control_database.h"
#include "table_store/table_saving.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using bench_program::require;

using namespace std::chrono;

constexpr int kDialogRounds = 15;
constexpr int kUpdateRounds = 9;
constexpr int kUpdatesPerRound = 200;
constexpr double kDialogBudgetMs = 250;
const QString kPassword = QStringLiteral("bench-pw");

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
    return values[values.size() / 2];
}

double millisecondsOf(const std::function<void()>& work) {
    const auto start = steady_clock::now();
    work();
    return duration<double, std::milli>(steady_clock::now() - start).count();
}

// A full data log saved as the single panel saves it: 1801 rows and the catalogue row.
void saveLog(platform::db::Database& db, bool replace) {
    std::vector<table_store::StoredRow> rows;
    for (int i = 0; i < 1801; ++i)
        rows.push_back({i * 3, 12.5f + float(i % 7), 0.25f});
    const auto outcome =
        table_store::saveTable(db, {table_store::kLogPage, QStringLiteral("Bench"), QString(), 3,
                                    QDateTime::currentDateTime(), replace, rows});
    require(outcome.status == table_store::SaveStatus::Saved, "log saved");
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    require(folder.isValid(), "temporary folder");
    auto db = bench_program::openBaseDatabase(folder.path(), kPassword);
    platform::db::Error error;
    auto sys = db->openTable(QStringLiteral("SYS"), &error);
    auto roster = db->openTable(QStringLiteral("MultiPS"), &error);
    require(sys && roster, "shared recordsets");

    std::vector<double> idle, afterSave;
    for (int round = 0; round < kDialogRounds; ++round) {
        idle.push_back(millisecondsOf([] { const platform::db::ClosedForFileDialog closed; }));
        saveLog(*db, round > 0);
        afterSave.push_back(millisecondsOf([] { const platform::db::ClosedForFileDialog closed; }));
    }
    require(sys->findFirst(QStringLiteral("Object"), QStringLiteral("CommPort")), "SYS read");

    // Autocommitted row updates through the layer, each checked before and after; and the
    // check alone.
    std::vector<double> shares;
    for (int round = 0; round < kUpdateRounds; ++round) {
        const double updates = millisecondsOf([&] {
            for (int i = 0; i < kUpdatesPerRound; ++i) {
                sys->edit();
                sys->setValue(QStringLiteral("Property"), QString::number(i % 16 + 1));
                require(sys->update(&error), "update");
            }
        });
        bool same = true;
        const double checks = millisecondsOf([&] {
            for (int i = 0; i < 2 * kUpdatesPerRound; ++i)
                same = platform::db::detail::filesStillInFolder(db->handle()) && same;
        });
        require(same, "files still the folder's");
        shares.push_back(checks / updates);
    }
    // What a journal mode that holds no lock between transactions would charge each write
    // instead: a sync of the disk. The checks must cost less; how much less depends on the disk
    // (a sync on a memory-backed folder costs next to nothing).
    std::vector<double> syncRatios;
    QFile synced(folder.filePath(QStringLiteral("sync.bin")));
    require(synced.open(QIODevice::WriteOnly), "sync file");
    const QByteArray page(4096, 'x');
    for (int round = 0; round < kUpdateRounds; ++round) {
        bool same = true;
        const double checks = millisecondsOf([&] {
            for (int i = 0; i < 2 * kUpdatesPerRound; ++i)
                same = platform::db::detail::filesStillInFolder(db->handle()) && same;
        });
        const double sync = millisecondsOf([&] {
            synced.seek(0);
            require(synced.write(page) == page.size() && synced.flush() &&
                        ::fdatasync(synced.handle()) == 0,
                    "sync");
        });
        syncRatios.push_back(checks / kUpdatesPerRound / sync);
    }

    struct Figure {
        const char* what;
        double ratio;
        double target;
    };
    const Figure figures[] = {
        {"the databases closed and opened afresh around a file dialog, over the 0.25 s budget",
         median(idle) / kDialogBudgetMs, 1},
        {"the same with a 1801-row log still in the write-ahead log, over the budget",
         median(afterSave) / kDialogBudgetMs, 1},
        {"share of an autocommitted row update spent checking its files (twice)", median(shares),
         0.25},
        {"the checks of one write over one disk sync, which a journal without locks between "
         "writes would charge",
         median(syncRatios), 1},
    };
    int status = 0;
    for (const Figure& f : figures) {
        std::printf("%s: %.4f (target under %g)\n", f.what, f.ratio, f.target);
        if (!(f.ratio < f.target))
            status = 1;
    }
    return status;
}
