#pragma once

// A window's controls as the tests reach them: by their design names (objectName), as the
// accessibility tree and the operator's tools see them, without the form's own declarations.
// An element of a control array is named "Name(i)".

#include <QObject>
#include <QString>

#include <array>
#include <cstddef>
#include <stdexcept>

namespace test_support {

inline QString elementName(const char* array, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

// The control of this name below `root`, null when there is none.
template <class W> W* findNamed(const QObject& root, const QString& name) {
    return root.findChild<W*>(name);
}

// The control of this name below `root`; a test that asks for one the window lacks ends with
// its name rather than on a null pointer.
template <class W> W* namedControl(const QObject& root, const QString& name) {
    W* found = findNamed<W>(root, name);
    if (!found)
        throw std::runtime_error("no control named " + name.toStdString());
    return found;
}

// The elements 0 to N-1 of a control array; null where the design has no such element.
template <class W, std::size_t N>
std::array<W*, N> findNamedArray(const QObject& root, const char* array) {
    std::array<W*, N> controls{};
    for (std::size_t i = 0; i < N; ++i)
        controls[i] = findNamed<W>(root, elementName(array, int(i)));
    return controls;
}

} // namespace test_support
