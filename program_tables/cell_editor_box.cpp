/*
 * Turns Qt's key releases and focus losses into the KeyUp and LostFocus signals, after the base
 * class has handled the event.
 */
#include "program_tables/cell_editor_box.h"

#include "platform/key_codes.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace program_tables {

int keyCodeOf(int qtKey) {
    if (const auto code = platform::designKeyCode(qtKey))
        return *code;
    // Qt numbers printable ASCII keys by their character, letters in upper case, so the A key is
    // already 65 and needs no table.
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
