#pragma once

// Qt texts in GoogleTest's failure messages as text rather than as bytes (QStringList values
// print through it element by element).

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
