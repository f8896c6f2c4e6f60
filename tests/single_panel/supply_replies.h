#pragma once

// Replies of a supply, built for the poll tests in their wire layouts.

#include <QString>

#include <cstdint>

namespace supply_replies {

// Display data of `places` SegmentBytes showing `text` right-aligned ("12.34": a point lights
// after its digit); unused places are dark.
QString display(const QString& text, int places);

struct FrontPanel {
    QString volt = QStringLiteral("12.00");   // voltage display, 4 places
    QString curr = QStringLiteral("1.500");   // current display, 4 places
    QString line3;                            // third line, 4 places
    QString timerA;                           // 2 places
    QString timerB;                           // 2 places
    QChar timer = QLatin1Char('1');           // "0" = timer lit
    QString setVolt = QStringLiteral("12.0"); // 3 places
    QChar cc = QLatin1Char('1');              // "0" = constant-current lamp lit
    QString setCurr = QStringLiteral("1.50"); // 3 places
    QChar lock = QLatin1Char('0');            // "0" = lock lamp lit
    QChar output = QLatin1Char('0');          // "1" = output off
};

// The 72-character front-panel reply with "OK" at 70.
QString gpal(const FrontPanel& panel);
// The 13-character measured-values reply; mode "0" = constant current.
QString getd(int voltsTimes100, int ampsTimes1000, QChar mode = QLatin1Char('1'));

} // namespace supply_replies
