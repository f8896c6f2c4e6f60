#pragma once

#include "platform/clock.h"
#include "platform/database.h"

#include <QString>

#include <functional>
#include <optional>

// How long each step of station mode 0 took, kept in the supply's SNs record, and the Define
// step's client-model update of that record. The serial number reaches the database as a bound
// value.
namespace calibration_wizard {

// The SNs fields of the three steps' durations.
inline const QString kDefineDurationField = QStringLiteral("CTimeD");
inline const QString kVoltageDurationField = QStringLiteral("CTimeV");
inline const QString kCurrentDurationField = QStringLiteral("CTimeC");

// The time from start to end in minutes with two decimals, both taken in whole seconds.
float stepMinutes(platform::Clock::time_point start, platform::Clock::time_point end);

// Sets `field` of the serial number's SNs record to `minutes`. When no record exists,
// `addRecord` is called once (it gives the database's message when it failed) and the lookup is
// repeated; when there is still none, nothing is stored. Returns whether the value was stored;
// an error leaves its message in `error`.
bool storeStepDuration(platform::db::Database* db, const QString& serial, const QString& field,
                       float minutes, const std::function<std::optional<QString>()>& addRecord,
                       QString* error);

// The Define step's client-model update: when the serial number has a record whose ModelClt
// differs from `clientModel`, ModelClt := clientModel. Returns the stored ModelClt after the
// update, or nullopt when nothing was changed (no record, the same model, an error).
std::optional<QString> updateStoredClientModel(platform::db::Database* db, const QString& serial,
                                               const QString& clientModel, QString* error);

} // namespace calibration_wizard
