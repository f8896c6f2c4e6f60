// Arbitrary bytes as a group-log file: the multi-supply panel's open reads and checks the whole
// file, and only a good one replaces the slots.
// fuzz-links: multi_panel
// fuzz-seconds: 45

#include "fuzz/fuzz_check.h"
#include "multi_panel/group_log_file.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray file =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto parsed = multi_panel::parseGroupLogFile(file);
    const auto* group = std::get_if<multi_panel::LoadedGroup>(&parsed);
    if (!group) {
        FUZZ_CHECK(!std::get<multi_panel::GroupFileFailure>(parsed).message.isEmpty());
        return 0;
    }
    for (const multi_panel::LoadedSupply& supply : group->supplies) {
        FUZZ_CHECK(supply.address >= 0 && supply.address < multi_panel::kSlots);
        FUZZ_CHECK(supply.samples.size() <= std::size_t(multi_panel::kHistoryLength));
    }
    std::array<multi_panel::SupplySlot, multi_panel::kSlots> supply{};
    const multi_panel::AppliedGroup applied = multi_panel::applyLoadedGroup(*group, supply);
    FUZZ_CHECK(std::size_t(applied.visible) == group->supplies.size());
    FUZZ_CHECK(applied.firstAddress.has_value() == !group->supplies.empty());
    // What was opened can be exported again.
    std::array<bool, multi_panel::kSlots> chosen{};
    for (const multi_panel::LoadedSupply& supply : group->supplies)
        chosen[std::size_t(supply.address)] = true;
    (void)multi_panel::groupLogFile(supply, chosen, group->interval.value_or(6));
    return 0;
}
