#pragma once

#include <QByteArray>
#include <QString>

// The 8-bit code page of the exchange files, Windows-1252, in both directions. Qt has no such
// codec without ICU, so the table is our own. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same number, as on
// Windows, so every byte reads and writes back unchanged.
namespace table_store {

// A character the code page cannot hold is written as "?".
QByteArray toCp1252(QStringView text);
void appendCp1252(QByteArray& bytes, QStringView text);
// How many characters of a text the code page cannot hold, each of which toCp1252 writes as "?"
// (a character beyond the first plane counts once).
int cp1252Losses(QStringView text);
QString fromCp1252(const QByteArray& bytes);

} // namespace table_store
