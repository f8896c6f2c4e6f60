// Saving a group log of all 32 supplies with full histories (1801 samples each, 57 664 rows with
// the headers) into the control database, as the multi-supply panel's save does it: the rows
// made from the slots and written with the catalogue row in one transaction, over the budget of
// 1 s. Prints the median ratio of one run (target under 1).

#include "bench/bench_program.h"
#include "multi_panel/group_log_store.h"
#include "shell/control_database.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using bench_program::require;

using namespace std::chrono;
using namespace multi_panel;

constexpr int kRounds = 5;
constexpr double kBudgetMs = 1000;

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    require(folder.isValid(), "temporary folder");
    auto db = bench_program::openBaseDatabase(folder.path(), "bench-pw");

    std::array<SupplySlot, kSlots> supply{};
    std::array<bool, kSlots> chosen{};
    for (int s = 0; s < kSlots; ++s) {
        SupplySlot& slot = supply[std::size_t(s)];
        slot.Location = QStringLiteral("Rack %1").arg(s);
        slot.Description = QStringLiteral("Supply at address %1").arg(s);
        for (int j = 0; j < kHistoryLength; ++j) {
            const bool lost = (j + s) % 97 == 50;
            slot.Samples[0][std::size_t(j)] =
                lost ? kNoReading : float(std::round(2000 + 1500 * std::sin(j / 40.0)) / 100);
            slot.Samples[1][std::size_t(j)] =
                lost ? kNoReading : float(std::round(2500 + 2000 * std::cos(j / 25.0)) / 1000);
        }
        chosen[std::size_t(s)] = true;
    }

    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = steady_clock::now();
        GroupSaveRequest request{groupTableName(QStringLiteral("bench")), 6,
                                 QDateTime::currentDateTime(), round > 0,
                                 groupLogRows(supply, chosen, 6)};
        require(!saveGroupLog(*db, request), "save");
        ratios.push_back(duration<double, std::milli>(steady_clock::now() - start).count() /
                         kBudgetMs);
    }
    require(groupLogNames(*db) == QStringList{QStringLiteral("bench")}, "one log listed");
    std::nth_element(ratios.begin(), ratios.begin() + kRounds / 2, ratios.end());
    std::printf("group-log save of 32 x 1801 samples over the 1 s budget: %.2f (target under 1)\n",
                ratios[kRounds / 2]);
    return 0;
}
