// Typed and stored texts through the EEPROM editor's and the Define step's encoders: the row
// boxes and TB1 fields become a SEEP only for a writable row with four DeviceHex bytes, the nudge
// always gives a byte, and a serial number becomes four rows of DeviceHex or is refused.
// fuzz-links: calibration_wizard

#include "calibration_wizard/base_data.h"
#include "calibration_wizard/eeprom_editor.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_text.h"
#include "protocol/device_hex.h"
#include "protocol/eeprom.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace calibration_wizard;
    const QString text = fuzz::utf16Of(data, size);

    // Six boxes: the text split at its first five line feeds.
    const QStringList parts = text.split(u'\n');
    std::array<QString, 6> boxes;
    for (int i = 0; i < 6 && i < parts.size(); ++i)
        boxes[static_cast<std::size_t>(i)] = parts[i];
    const auto built = singleRowRequest(boxes[0], {boxes[1], boxes[2], boxes[3], boxes[4]});
    if (const auto* request = std::get_if<protocol::Request>(&built)) {
        const std::string& parameter = request->parameter();
        FUZZ_CHECK(request->command() == protocol::Command::Seep);
        FUZZ_CHECK(parameter.size() == 11);
        const int row = std::stoi(parameter.substr(0, 3));
        FUZZ_CHECK(row >= 0 && row < protocol::kEepromRowCount);
        FUZZ_CHECK(!protocol::ProtectedRows.contains(row));
        FUZZ_CHECK(protocol::DeviceHex::isValid(parameter.substr(3)));
    }

    if (const auto step = rowNumberOf(boxes[5])) {
        const QString nudged = nudgeByte(boxes[1], *step);
        FUZZ_CHECK(nudged.size() == 2 &&
                   protocol::DeviceHex::isValid(nudged.toLatin1().toStdString()));
    }
    const QString padded = padByteText(boxes[2]);
    FUZZ_CHECK(padded == boxes[2] || padded == QStringLiteral("0") + boxes[2]);

    const auto serial = encodeSerialRows(text);
    if (const auto* rows = std::get_if<SerialRowTexts>(&serial)) {
        for (const std::string& row : *rows)
            FUZZ_CHECK(row.size() == protocol::kRowTextLength && protocol::DeviceHex::isValid(row));
    } else {
        FUZZ_CHECK(!std::get<SerialRefusal>(serial).reason.isEmpty());
    }
    return 0;
}
