/*
 * Prepares the contents of a foreign file in memory, puts them under a database's name in one of
 * two ways, and later restores the original. The constructor makes the bytes once, so untouched()
 * can compare the file with exactly what replace() wrote. bringBack() depends on an earlier
 * replace(), which leaves the original in kept_ or under a second name beside the file. Failed
 * steps are reported through GoogleTest.
 */
#include "tests/support/replaced_database.h"

#include "platform/database.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace test_support {

namespace {

// A database another program made: under `password`, with a table of its own.
QByteArray otherDatabase(const QString& password) {
    // The folder and the database in it vanish on return; only the bytes read from it live on.
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("other.db"));
    {
        platform::db::Error error;
        const auto db = platform::db::Database::open(path, password, true, &error);
        EXPECT_TRUE(db) << error.message.toStdString();
        if (db) {
            EXPECT_TRUE(db->createTable(QStringLiteral("Theirs"),
                                        {{QStringLiteral("x"), platform::db::FieldType::Long}},
                                        {{7}}, &error))
                << error.message.toStdString();
        }
    }
    // Read after the block above has destroyed `db`, so that whatever closing writes to the file
    // is included.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes over the file in place: the same file, emptied and given `bytes`.
void writeInPlace(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Truncating keeps the same inode, so a program that already has the file open sees the new
    // contents through its own descriptor.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// In the same folder and thus on the same file system, which both link and rename need.
QString aside(const QString& file) {
    return file + QStringLiteral(".mine");
}

// A new name for a file (a hard link: the same file under both), or the file moved to it.
bool linked(const QString& from, const QString& to) {
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}
bool renamed(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

const char* nameOf(Replacement kind) {
    switch (kind) {
    case Replacement::EmptyFile:
        return "AnEmptyFile";
    case Replacement::AnotherPassword:
        return "ADatabaseUnderAnotherPassword";
    case Replacement::ThisPasswordWithoutTables:
        return "ADatabaseUnderThisPasswordWithoutItsTables";
    }
    return "";
}

const char* nameOf(Moment moment) {
    return moment == Moment::DuringADialog ? "DuringAFileDialog" : "BetweenTwoWrites";
}

const char* nameOf(Way way) {
    return way == Way::RenamedOver ? "RenamedOverIt" : "WrittenOverItInPlace";
}

// EmptyFile with DuringADialog gives "AnEmptyFileDuringAFileDialog". The parts hold letters only,
// as GoogleTest accepts no spaces or punctuation in these names.
std::string windowCaseName(const ::testing::TestParamInfo<WindowCase>& info) {
    return std::string(nameOf(std::get<0>(info.param))) + nameOf(std::get<1>(info.param));
}

// For EmptyFile bytes_ stays empty. The suffix makes the other password differ whatever the given
// one is: "abc" becomes "abc-other".
ReplacedDatabase::ReplacedDatabase(QString file, Replacement kind, const QString& password, Way way)
    : file_(std::move(file)), way_(way) {
    if (kind == Replacement::AnotherPassword)
        bytes_ = otherDatabase(password + QStringLiteral("-other"));
    else if (kind == Replacement::ThisPasswordWithoutTables)
        bytes_ = otherDatabase(password);
}

void ReplacedDatabase::replace() {
    if (way_ == Way::WrittenInPlace) {
        kept_ = bytesOf(file_);
        // Stops before the file is overwritten when there is nothing to restore it from.
        ASSERT_FALSE(kept_.isEmpty());
        writeInPlace(file_, bytes_);
        return;
    }
    const QString incoming = file_ + QStringLiteral(".incoming");
    writeInPlace(incoming, bytes_);
    // A link fails if its target exists, so one left by an earlier replacement has to go first.
    QFile::remove(aside(file_));
    // Linked aside, then renamed over: the name never stands empty.
    ASSERT_TRUE(linked(file_, aside(file_)));
    // The original lives on under its second name, and descriptors open on it still refer to it,
    // not to the new file.
    ASSERT_TRUE(renamed(incoming, file_));
}

// The bytes show a write to the file itself; the three names beside it show a database engine that
// began work there without changing it yet.
bool ReplacedDatabase::untouched() const {
    bool alone = true;
    for (const char* beside : {"-wal", "-shm", "-journal"})
        alone = !QFile::exists(file_ + QLatin1String(beside)) && alone;
    return alone && bytesOf(file_) == bytes_;
}

void ReplacedDatabase::bringBack() {
    if (way_ == Way::WrittenInPlace) {
        writeInPlace(file_, kept_);
        return;
    }
    // The rename drops the other file and uses up the second name, so each renamed replacement can
    // be brought back once.
    ASSERT_TRUE(renamed(aside(file_), file_));
}

} // namespace test_support
