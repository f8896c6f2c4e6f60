/*
 * Builds a supply's reply strings from plain values, with each field at a fixed character
 * position. display encodes text as one hex-coded byte per place, and gpal lays such pieces over a
 * comma-filled string through put. getd formats its numbers directly.
 */
#include "supply_replies.h"

#include "protocol/device_hex.h"

#include <QList>

#include <array>

namespace supply_replies {

namespace {

constexpr std::array<std::uint8_t, 10> kDigitSegments{0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                      0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Positions count from 1. The text replaces as many characters as it has, so the reply keeps its
// length.
void put(QString& reply, int first, const QString& text) {
    reply.replace(first - 1, text.size(), text);
}

} // namespace

QString display(const QString& text, int places) {
    QList<std::uint8_t> bytes;
    for (QChar c : text) {
        // A point sets the top bit of the digit before it: "12.34" gives the bytes 06, DB, 4F and
        // 66, where DB is 5B with 80 added.
        if (c == QLatin1Char('.') && !bytes.isEmpty())
            bytes.back() |= 0x80;
        else if (c == QLatin1Char('.'))
            bytes.append(0x80); // a point alone
        else if (c.isDigit())
            bytes.append(kDigitSegments[c.digitValue()]);
    }
    while (bytes.size() < places)
        bytes.prepend(0x00);
    QString data;
    for (std::uint8_t b : bytes)
        data += QString::fromStdString(protocol::DeviceHex::encodeByte(b));
    return data;
}

QString gpal(const FrontPanel& panel) {
    QString reply(72, QLatin1Char(','));
    put(reply, 1, display(panel.volt, 4));
    put(reply, 10, display(panel.curr, 4));
    put(reply, 19, display(panel.line3, 4));
    put(reply, 28, display(panel.timerA, 2));
    put(reply, 32, display(panel.timerB, 2));
    put(reply, 36, panel.timer);
    put(reply, 40, display(panel.setVolt, 3));
    put(reply, 46, panel.cc);
    put(reply, 49, display(panel.setCurr, 3));
    put(reply, 63, panel.lock);
    put(reply, 66, panel.output);
    put(reply, 70, QStringLiteral("OK\r"));
    return reply;
}

// The numbers are zero-padded to four digits: 1200 and 1500 with mode '1' give "120015001,OK\r".
QString getd(int voltsTimes100, int ampsTimes1000, QChar mode) {
    return QStringLiteral("%1%2%3,OK\r")
        .arg(voltsTimes100, 4, 10, QLatin1Char('0'))
        .arg(ampsTimes1000, 4, 10, QLatin1Char('0'))
        .arg(mode);
}

} // namespace supply_replies
