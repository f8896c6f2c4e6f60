#pragma once

#include "calibration_records/spot_rows.h"
#include "platform/database.h"

#include <QStringList>

#include <optional>

// Reading stored tests back for browsing: the list of serial numbers with stored spot rows, a
// serial number's SNs record and its REPORT rows as grid rows with their Display cells judged.
namespace calibration_records {

// The "Out" acceptance limits on Display − Setting, volts and amperes.
struct OutLimits {
    float voltDown = -0.1f;
    float voltUp = 0.2f;
    float currDown = -0.01f;
    float currUp = 0.02f;
};

// Every serial number that has REPORT rows, once each, in the order of the query by SN.
QStringList storedSerialList(platform::db::Database* db, platform::db::Error* error);

// A serial number's SNs record as browsing loads it. Empty fields give empty header texts and no
// rated value (which leaves the window's as it was).
struct StoredRecord {
    TestHeader header; // tester: TestByQA, the tester of the latest print
    std::optional<float> ratedVolt;
    std::optional<float> ratedCurr;
    bool passed = false;
};
// nullopt when there is no record or it cannot be read (error says which).
std::optional<StoredRecord> findStoredRecord(platform::db::Database* db, const QString& serial,
                                             platform::db::Error* error);

// A serial number's REPORT rows in the numeric order of Step, as the voltage and current grid
// rows they fill; every Display cell judged against the limits. nullopt when they cannot be read.
struct StoredSpots {
    SpotRows voltage;
    SpotRows current;
};
std::optional<StoredSpots> loadStoredSpots(platform::db::Database* db, const QString& serial,
                                           const OutLimits& limits, platform::db::Error* error);

// The colour of a loaded Display cell: Display − Setting (an empty or non-numeric text counts
// 0), rounded to two decimals and held in single precision, green inside down..up (bounds
// included), red outside.
std::uint32_t storedDisplayColour(const QString& setting, const QString& display, float down,
                                  float up);

// The index of the first spot-count entry whose number equals count ("05" matches 5); -1 when
// none does.
int spotCountIndex(const QStringList& entries, int count);

// The model list entry for a loaded test, from the whole-number part of the rated voltage: 20 V
// entry 0, 40 V entry 1, anything else entry 2.
int storedModelIndex(float ratedVolt);

// The rating text of a loaded test, in whole numbers: 60 V / 3.3 A gives "60V/3A".
QString storedRatingText(float ratedVolt, float ratedCurr);

} // namespace calibration_records
