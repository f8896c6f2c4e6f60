#include "program_tables/cell_editor_box.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace program_tables {

int keyCodeOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Delete:
        return 46;
    default:
        break;
    }
    return qtKey >= 0x20 && qtKey <= 0x7e ? qtKey : 0;
}

CellEditorBox::CellEditorBox(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::ClickFocus);
    hide();
}

void CellEditorBox::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    // Holding a key down releases it once.
    if (!event->isAutoRepeat())
        emit KeyUp(keyCodeOf(event->key()));
}

void CellEditorBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (isHidden())
        return;
    emit LostFocus();
}

} // namespace program_tables
