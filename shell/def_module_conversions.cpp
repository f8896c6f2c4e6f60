#include "shell/def_module_conversions.h"

#include "protocol/addr_field.h"
#include "protocol/segment_byte.h"

#include <string>

namespace DefModule {

protocol::Result<QString> AddrCode(const QString& addressText) {
    // UTF-8 keeps every non-ASCII character out of the digit range, so it is refused.
    const auto address = protocol::parseAddress(addressText.toStdString());
    if (!address)
        return address.refusal();
    const auto field = protocol::addrField(*address);
    if (!field)
        return field.refusal();
    return QString::fromStdString(*field);
}

QString SegToDigits(const QString& displayData) {
    // Only the DeviceHex digits "0" to "?" are handed on: any text conversion turns what it
    // cannot hold (a character outside Latin-1, an unpaired surrogate) into "?", which is one.
    std::string digits;
    digits.reserve(std::size_t(displayData.size()));
    for (const QChar c : displayData) {
        if (c >= u'0' && c <= u'?')
            digits.push_back(char(c.unicode()));
    }
    return QString::fromLatin1(protocol::segToDigits(digits));
}

QString FixDecimal(const QString& numberText) {
    QString text = numberText;
    for (QChar& c : text) {
        if (c == u'.' || c == u',') {
            c = u'.';
            break;
        }
    }
    return text;
}

} // namespace DefModule
