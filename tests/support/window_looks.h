#pragma once

// What a person sees of a window, checked from the widgets' geometry and font metrics: every
// text whole inside its control, under no other control and over no other label, and every
// toolbar button shown. Looks tests of every window share these checks and keep a picture of
// each view they check under the build folder, for a person to look at.

#include <QString>
#include <QStringList>

class QWidget;

namespace test_support {

// Every fault a person would see in `window` as it is laid out now, one text each (empty when it
// reads right): a text cut by its control or a container, a text under another control, two
// labels over each other, a toolbar button folded away.
QStringList looksFaults(const QWidget* window);

// Fails the running test with every fault of looksFaults(), naming the view.
void expectLooksRight(const QWidget* window, const QString& view);

// Saves a picture of `window` as <folder>/<name>.png, the folder beside the test executable
// (made when missing); false when it could not be written.
bool keepPicture(QWidget* window, const QString& folder, const QString& name);

} // namespace test_support
