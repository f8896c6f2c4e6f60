#pragma once

#include "table_store/stored_tables.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

// Saving and deleting a page's table together with its row in the catalogue DescriptionT, and
// reading a catalogue row back. A typed name reaches the database only as a quoted identifier or
// a bound value. A save or a deletion happens as a whole or not at all.
namespace table_store {

// A name the database can take: at most 48 characters, so that prefix and name fit the
// catalogue.
bool nameFits(const QString& listText);

// Whether a table of that name exists, compared as the database compares table names (without
// regard to letter case): the overwrite question's test.
bool tableExists(platform::db::Database& db, const QString& fullName);
// Whether a table of exactly that name exists: the deletion's test.
bool tableExistsExactly(platform::db::Database& db, const QString& fullName);

struct SaveRequest {
    int page = kProgramPage;
    QString listText;             // the name as typed
    QString description;          // the page's description box; empty is stored as Null
    std::int32_t sampling = 0;    // s, the live sampling interval (Sampling of every page)
    QDateTime now;                // Date and Time of the catalogue row
    bool replaceExisting = false; // the overwrite question was answered Yes
    std::vector<StoredRow> rows;  // in field order, read after the question was answered
};

// A value that its field could not hold (a cell text over 4 characters): the field stays Null.
struct LostValue {
    int row = 0; // 1-based position in the table: the step or preset
    QString field;
    QString text;
};

enum class SaveStatus {
    Saved,
    NameRefused, // the database would not create a table of that name
    Failed,      // any other failure; error says which
};

struct SaveOutcome {
    SaveStatus status = SaveStatus::Failed;
    QString error;
    std::vector<LostValue> lost;
};

// In one transaction: with replaceExisting, drops the existing table and deletes its catalogue
// rows; creates the table; appends the rows; writes the catalogue row (an existing row of that
// name is changed, keeping its Address and Location). Any failure rolls everything back, so an
// existing table and its catalogue row stay as they were.
SaveOutcome saveTable(platform::db::Database& db, const SaveRequest& request);

// The message that names the values a save could not store, for one OK box.
QString lostValuesMessage(int page, const std::vector<LostValue>& lost);

enum class DeleteStatus { Deleted, Failed };
struct DeleteOutcome {
    DeleteStatus status = DeleteStatus::Failed;
    QString error;
};
// Drops the table and deletes its catalogue rows in one transaction.
DeleteOutcome deleteTable(platform::db::Database& db, const QString& fullName);

// A catalogue row as reopening a saved table reads it. Null fields stay null.
struct CatalogueEntry {
    QString TableName;
    QVariant Sampling;    // s
    QVariant Date;        // QDate
    QVariant Time;        // QTime
    QVariant Description; // text, Null when the box was empty
};
// The catalogue row of a full name (its first, when there are several); nothing when none.
std::optional<CatalogueEntry> catalogueEntry(platform::db::Database& db, const QString& fullName);

// The loaded-log variables of the window state, as references to where they live.
struct LoadedLogFields {
    QString& LoadedLogName;
    QDateTime& LoadedLogDate;
    QDateTime& LoadedLogTime;
    std::int32_t& LoadedLogInterval; // s
    QString& LoadedLogDescription;
};
// A reopened log's catalogue row into the loaded-log variables: the name without its prefix,
// the description (empty when Null); a Null Date, Time or Sampling leaves its variable as it was.
void takeCatalogueEntry(const CatalogueEntry& entry, LoadedLogFields fields);

} // namespace table_store
