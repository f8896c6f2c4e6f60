/*
 * Pins how the text of Calibration.ini turns into acceptance limits and a cycle count. Parsing
 * starts from defaults, and each recognised item overwrites one value, so an empty or missing file
 * leaves the defaults without an error. Malformed numbers are tolerated and read as far as they
 * go, whereas a number too large for its variable yields an error text. The last test covers the
 * step before parsing, where a path that exists but cannot be read must be told apart from one
 * that does not exist.
 */
#include "calibration_wizard/calibration_ini.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using calibration_wizard::AcceptanceLimits;
using calibration_wizard::readCalibrationIni;

// The limits are floats, so the expected values carry the f suffix: 0.12f equals the stored value
// exactly, while the double 0.12 would not.
TEST(CalibrationIni, WithoutItemsTheDefaultsStay) {
    const auto outcome = readCalibrationIni("");
    EXPECT_FALSE(outcome.error);
    const AcceptanceLimits& l = outcome.limits;
    EXPECT_EQ(l.VLimitInUp, 0.12f);
    EXPECT_EQ(l.VLimitInDn, -0.05f);
    EXPECT_EQ(l.VLimitOutUp, 0.2f);
    EXPECT_EQ(l.VLimitOutDn, -0.1f);
    EXPECT_EQ(l.CLimitInUp, 0.012f);
    EXPECT_EQ(l.CLimitInDn, -0.005f);
    EXPECT_EQ(l.CLimitOutUp, 0.02f);
    EXPECT_EQ(l.CLimitOutDn, -0.01f);
    EXPECT_EQ(l.CalibrCycle, 3);
}

// Each file's bytes, and the limit or cycle count it leaves.
struct ItemCase {
    const char* name;
    const char* file;
    // A pointer to member lets one loop check whichever limit a case names.
    float AcceptanceLimits::*limit; // nullptr: CalibrCycle
    float value;
    // Checked in each case, so the items that set a limit also prove that they leave the count at
    // its default of 3.
    int cycles;
};

TEST(CalibrationIni, ItemRules) {
    // The value is taken from a fixed character position. In "Calibr_Cycle=3" the digit is
    // character 14, one too early, so the value is empty and reads as 0; with a blank on either
    // side of the equals sign it is character 16 and is found. Halves round to the even neighbour
    // before the range check, which is why -32768.5 still fits as -32768.
    const ItemCase cases[] = {
        {"cycle 2.5 rounds to even", "Calibr_Cycle = 2.5\r\n", nullptr, 0, 2},
        {"cycle 3.5 rounds to even", "Calibr_Cycle = 3.5\r\n", nullptr, 0, 4},
        {"no blanks: the value starts before character 15", "Calibr_Cycle=3\r\n", nullptr, 0, 0},
        {"no blanks after an 11-character key matches no key", "VLimit_InUp=0.15\r\n",
         &AcceptanceLimits::VLimitInUp, 0.12f, 3},
        {"an 11-character key with its blanks", "VLimit_InUp = 0.15\n",
         &AcceptanceLimits::VLimitInUp, 0.15f, 3},
        {"letter case counts", "vlimit_inup = 0.15\n", &AcceptanceLimits::VLimitInUp, 0.12f, 3},
        {"leading blanks of an item are skipped", "   CLimit_OutUp = 0.03\n",
         &AcceptanceLimits::CLimitOutUp, 0.03f, 3},
        {"two commas make three items", "VLimit_InDn = -0.07,CLimit_InDn = -0.004,junk\n",
         &AcceptanceLimits::CLimitInDn, -0.004f, 3},
        {"the items after a comma are judged alone", "VLimit_InDn = -0.07,CLimit_InDn = -0.004\n",
         &AcceptanceLimits::VLimitInDn, -0.07f, 3},
        {"a quoted item may hold commas", "\"VLimit_OutUp = 0.25, more\",x\n",
         &AcceptanceLimits::VLimitOutUp, 0.25f, 3},
        {"a later duplicate wins", "VLimit_OutDn = -0.2\r\nVLimit_OutDn = -0.3\r\n",
         &AcceptanceLimits::VLimitOutDn, -0.3f, 3},
        {"no number gives 0", "CLimit_InUp = abc\n", &AcceptanceLimits::CLimitInUp, 0.0f, 3},
        {"text after the number is ignored", "CLimit_InUp = 0.02A ; amperes\n",
         &AcceptanceLimits::CLimitInUp, 0.02f, 3},
        {"an exponent", "CLimit_OutDn = -1.5E-2\n", &AcceptanceLimits::CLimitOutDn, -0.015f, 3},
        {"the last line needs no line end", "Calibr_Cycle = 7", nullptr, 0, 7},
        {"a lone CR ends a line", "Calibr_Cycle = 5\rCLimit_OutUp = 0.5", nullptr, 0, 5},
        {"the largest cycle count", "Calibr_Cycle = 32767", nullptr, 0, 32767},
        {"the smallest cycle count", "Calibr_Cycle = -32768.5", nullptr, 0, -32768},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = readCalibrationIni(c.file);
        // The streamed text is evaluated only when the assertion fails, so the empty error is not
        // dereferenced on success.
        ASSERT_FALSE(outcome.error) << outcome.error->toStdString();
        if (c.limit) {
            EXPECT_EQ(outcome.limits.*c.limit, c.value);
        }
        EXPECT_EQ(outcome.limits.CalibrCycle, c.cycles);
    }
}

TEST(CalibrationIni, AValueBeyondItsVariableEndsWithAMessageNamingFileAndItem) {
    // The first two lie just past the 16-bit range of the cycle count. 3.5E38 is a valid double
    // but exceeds the largest float, about 3.4E38, so the range check has to consider the target
    // type and not only whether the text parses.
    const char* files[] = {
        "Calibr_Cycle = 32767.5\n", // rounds to 32768
        "Calibr_Cycle = -32769\n",  //
        "VLimit_InUp = 3.5E38\n",   // beyond single precision
        "CLimit_OutDn = -1E400\n",  // beyond even a double
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const auto outcome = readCalibrationIni(file);
        ASSERT_TRUE(outcome.error);
        EXPECT_TRUE(outcome.error->contains("Calibration.ini"));
        // Trimming drops the line end, since the message is expected to quote the item as written
        // in the file but without its line break.
        const QString item = QString::fromLatin1(file).trimmed();
        EXPECT_TRUE(outcome.error->contains(item)) << outcome.error->toStdString();
    }
}

TEST(CalibrationIni, FileMissingOrUnreadable) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Calibration.ini");
    // Nothing has been created at this path yet, and an absent file counts as a normal start with
    // defaults.
    auto missing = calibration_wizard::readCalibrationIniFile(path);
    EXPECT_FALSE(missing.error);
    EXPECT_EQ(missing.limits.CalibrCycle, 3);

    // A folder of that name exists but cannot be read as a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Calibration.ini"));
    // Same path as before, now taken by a folder: falling back to the defaults here would hide
    // that a file of that name could not be read.
    auto unreadable = calibration_wizard::readCalibrationIniFile(path);
    ASSERT_TRUE(unreadable.error);
    EXPECT_TRUE(unreadable.error->contains("Calibration.ini"));
}

} // namespace
