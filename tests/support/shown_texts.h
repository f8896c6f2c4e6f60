#pragma once

// Where a window's texts stand, from the widgets' geometry and font metrics: for every text a
// person can see (a label's caption, a button's text, a box's contents, a tab's caption, a grid's
// header and cell), the rectangle its letters take and the room its control gives it, both in the
// window's coordinates. Looks tests use it to find clipped and overlapping texts.

#include <QRect>
#include <QString>

#include <string>

#include <vector>

class QWidget;

namespace test_support {

struct ShownText {
    const QWidget* control = nullptr;
    QString where; // the control's objectName (or class) and, for a tab or cell, which one
    QString text;
    // The text's letters: the advance width of the text, aligned as the control aligns it, and
    // the height from the highest to the lowest ink of its glyphs.
    QRect letters;
    // The part of the control where its text can show: the control's text area (inside its
    // frame, margins and indicator), cut by every container it stands in.
    QRect room;
    // A box's text that the operator scrolls through: longer than the box shows even at the
    // smallest readable size. Only its height has to fit.
    bool scrolls = false;

    bool fits() const {
        return scrolls ? letters.top() >= room.top() && letters.bottom() <= room.bottom()
                       : room.contains(letters);
    }
    // The control, the text and both rectangles, for messages.
    std::string describe() const;
};

// Every non-empty text of the visible widgets inside `window` (the window itself included).
// Labels showing a picture, texts of hidden widgets and texts wholly cut off by a container
// (nothing of them shows) are left out.
std::vector<ShownText> shownTexts(const QWidget* window);

// Whether the control is a label (QLabel).
bool isLabel(const ShownText& text);

// A visible control inside `window` whose shown area the text's letters run into (a control
// that is not the text's own, nor one it stands in, nor one standing in it; labels without a
// background of their own cover nothing): one drawn over the text, or one below it whose edge the
// text crosses; nullptr if none.
const QWidget* controlOver(const ShownText& text, const QWidget* window);

} // namespace test_support
