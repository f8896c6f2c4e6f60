#pragma once

#include <QLineEdit>

namespace program_tables {

// The key code an editor's KeyUp reports for a Qt key: the arrow keys are 37 (left), 38 (up),
// 39 (right) and 40 (down), Enter 13, Escape 27, Backspace 8, Tab 9, Delete 46, printable ASCII
// keys their upper-case character code; any other key 0.
int keyCodeOf(int qtKey);

// The floating cell editor of a program grid (TextP, TextE, TextM): a single-line box with
// centred text, outside the tab order and hidden until first placed. It reports its key
// releases and its loss of the focus to another control of the window. Losing the focus because
// another window became active (a message box, a dialog, another program) or a popup opened is
// no LostFocus: the editor keeps the focus within its window and gets it back when the window is
// active again, so leaving the cell must not run for it. Nor is it one when the window's code
// hides the editor itself: that code has already dealt with the cell.
class CellEditorBox : public QLineEdit {
    Q_OBJECT
public:
    explicit CellEditorBox(QWidget* parent = nullptr);

signals:
    void KeyUp(int keyCode);
    void LostFocus();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace program_tables
