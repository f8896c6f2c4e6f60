/*
 * GoogleTest finds these global overloads through Qt's global types and prints failing texts
 * readably, not as raw elements.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '[' << texts.join(u' ').toStdString() << ']';
}
