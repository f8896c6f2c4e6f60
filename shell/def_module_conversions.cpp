#include "shell/def_module_conversions.h"

#include "protocol/addr_field.h"
#include "protocol/segment_byte.h"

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
    // Not Latin-1: it would turn characters it cannot hold into "?", which is a DeviceHex digit.
    return QString::fromStdString(protocol::segToDigits(displayData.toStdString()));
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
