#pragma once

#include "calibration_records/spot_rows.h"
#include "platform/database.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace records_test {

inline const QString kPassword = QStringLiteral("test-key");

// A fresh "Calibration.dt" with the record tables in a temporary folder.
class RecordsFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("Calibration.dt"));
    std::unique_ptr<platform::db::Database> db;

    void SetUp() override;

    // Runs SQL through the sqlcipher command-line tool on the file (list mode, "|" between
    // fields, Null as "NULL"); one text per output line. nullopt when the tool is missing.
    std::optional<QStringList> cli(const QString& sql) const;
    // The same, failing the test when the tool is missing.
    QStringList rows(const QString& sql) const;
};

// n voltage or current grid rows with every cell filled.
calibration_records::SpotRows filledRows(int n, bool current);

} // namespace records_test
