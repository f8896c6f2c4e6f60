#pragma once

// A database file that another program replaces under a running program: the file the other
// program puts there, the ways it does so, and the program's own database brought back.

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace test_support {

// What stands under the name afterwards.
enum class Replacement {
    EmptyFile,
    AnotherPassword,           // a database under another password
    ThisPasswordWithoutTables, // a database under the same password holding none of the tables
};
// When, for the tests that run both: while a file dialog is up (the databases closed around
// it), or between two writes (the take-over the next write finds).
enum class Moment { DuringADialog, BetweenTwoWrites };
enum class Way {
    RenamedOver,    // a new file renamed over the name; the database moved aside beforehand
    WrittenInPlace, // the same file emptied and written over; its bytes kept aside beforehand
};

// Names for test names: "AnEmptyFile", "ADatabaseUnderAnotherPassword", ...
const char* nameOf(Replacement kind);
const char* nameOf(Moment moment);
const char* nameOf(Way way);

// The cases of a window's tests: an empty file and a database under another password, during a
// dialog and between two writes.
using WindowCase = std::tuple<Replacement, Moment>;
inline auto everyWindowCase() {
    return ::testing::Combine(
        ::testing::Values(Replacement::EmptyFile, Replacement::AnotherPassword),
        ::testing::Values(Moment::DuringADialog, Moment::BetweenTwoWrites));
}
std::string windowCaseName(const ::testing::TestParamInfo<WindowCase>& info);

class ReplacedDatabase {
public:
    // `password`: the password of the program's database (the replacement's own differs, or is
    // the same for ThisPasswordWithoutTables).
    ReplacedDatabase(QString file, Replacement kind, const QString& password,
                     Way way = Way::RenamedOver);

    // The other file under the database's name.
    void replace();
    // The file under the name holds exactly the bytes the other program put there, and nothing
    // stands beside it: no log, index or journal.
    bool untouched() const;
    // The program's own database under its name again, as it was when replaced.
    void bringBack();

    const QByteArray& replacementBytes() const { return bytes_; }

private:
    QString file_;
    Way way_;
    QByteArray bytes_; // the other program's file
    QByteArray kept_;  // the database's bytes, written in place over the other file
};

} // namespace test_support
