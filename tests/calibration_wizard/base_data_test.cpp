/*
 * Checks the fixed base rows of the three supply models and the coding of a serial number into
 * four EEPROM rows. Both use eight-character row texts whose digits run from '0' to '?', each one
 * holding four bits, so two digits make a byte. The base rows are compared as literals and then
 * decoded again to confirm the ratings inside them. The serial tests cover both results of the
 * encoder: four finished row texts, or a refusal with its reason.
 */
#include "calibration_wizard/base_data.h"
#include "calibration_wizard/eeprom_codecs.h"
#include "protocol/device_hex.h"

#include <gtest/gtest.h>

namespace {

using namespace calibration_wizard;

TEST(BaseDataTable, RowsOfEachModelAsTheSupplyKeepsThem) {
    const struct {
        int model;
        int row;
        const char* text;
    } cases[] = {
        {0, 0, "00000008"}, {0, 1, "3214?:04"}, {0, 3, "00<903>7"}, {0, 5, "50500103"},
        {0, 7, "00<90000"}, {1, 1, "640:7=08"}, {1, 3, "019201?6"}, {1, 5, "50500102"},
        {1, 7, "01920000"}, {2, 1, "<8057=08"}, {2, 2, "0:0:0200"}, {2, 3, "02580154"},
        {2, 4, "00000000"}, {2, 5, "????0202"}, {2, 7, "02580000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " row " << c.row);
        // The expected text is wrapped in an optional, so a row that comes back absent fails the
        // comparison instead of being dereferenced.
        EXPECT_EQ(baseDataRowText(c.model, c.row), std::optional<std::string>(c.text));
    }
    // Rows 3 and 7 begin with the rated voltage 201 / 402 / 600; row 3 ends with 999 / 502 / 340.
    const int ratings[3][2] = {{201, 999}, {402, 502}, {600, 340}};
    for (int model = 0; model < 3; ++model) {
        for (int row : {3, 7}) {
            // Model 0's row 3 shows the coding: "00<903>7" becomes the bytes 00 C9 03 E7, since
            // '<' stands for 12 and '>' for 14.
            const auto bytes = protocol::DeviceHex::decode(*baseDataRowText(model, row));
            ASSERT_TRUE(bytes);
            // Numbers are stored high byte first: 00 C9 is 0 * 256 + 201.
            EXPECT_EQ((*bytes)[0] * 256 + (*bytes)[1], ratings[model][0]);
            if (row == 3) {
                EXPECT_EQ((*bytes)[2] * 256 + (*bytes)[3], ratings[model][1]);
            }
        }
    }
}

TEST(BaseDataTable, NoRowSixNoOtherRowsNoOtherModels) {
    // Row 6 is a gap between rows that exist, so a plain upper bound on the row number would not
    // be enough to pass.
    for (int model : {0, 1, 2})
        for (int row : {6, 8, 57, 58, 159, -1})
            EXPECT_FALSE(baseDataRowText(model, row)) << model << " " << row;
    for (int model : {-1, 3})
        EXPECT_FALSE(baseDataRowText(model, 0)) << model;
}

TEST(SerialRows, EncodeCodePage1252CharactersFourARow) {
    const struct {
        const char* name;
        QString serial;
        SerialRowTexts rows;
    } cases[] = {
        {"ABC123", "ABC123", {"41424331", "32330000", "00000000", "00000000"}},
        {"empty", "", {"00000000", "00000000", "00000000", "00000000"}},
        {"spaces trimmed", "  AB  ", {"41420000", "00000000", "00000000", "00000000"}},
        {"13 in a nibble",
         QString("=") + QChar(0xD1),
         {"3==10000", "00000000", "00000000", "00000000"}},
        {"euro sign is 0x80",
         QString(QChar(0x20AC)),
         {"80000000", "00000000", "00000000", "00000000"}},
        {"sixteen characters",
         "0123456789ABCDEF",
         {"30313233", "34353637", "38394142", "43444546"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto encoded = encodeSerialRows(c.serial);
        // Stops here on a refusal, because std::get throws when the variant holds the other type.
        ASSERT_TRUE(std::holds_alternative<SerialRowTexts>(encoded));
        const auto& rows = std::get<SerialRowTexts>(encoded);
        // All four rows are compared, so the zero padding counts too: "ABC123" fills row one with
        // 41 42 43 31, and row two holds 32 33 followed by two zero bytes.
        EXPECT_EQ(rows, c.rows);
    }
}

// Four rows of four bytes carry sixteen characters at most. The battery sign lies beyond U+FFFF
// and takes two QChars, so it must be refused as well and not cut into halves.
TEST(SerialRows, RefuseWhatTheRowsCannotCarry) {
    const struct {
        const char* name;
        QString serial;
        const char* reasonHolds;
    } cases[] = {
        {"seventeen characters", "0123456789ABCDEFG", "17 characters"},
        {"a character outside code page 1252", QString("AB") + QChar(0x0416), "cannot keep"},
        {"a character beyond the basic plane", QString::fromUtf8("A\xF0\x9F\x94\x8B"),
         "cannot keep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto encoded = encodeSerialRows(c.serial);
        ASSERT_TRUE(std::holds_alternative<SerialRefusal>(encoded));
        EXPECT_TRUE(std::get<SerialRefusal>(encoded).reason.contains(QLatin1String(c.reasonHolds)))
            << std::get<SerialRefusal>(encoded).reason.toStdString();
    }
}

} // namespace
