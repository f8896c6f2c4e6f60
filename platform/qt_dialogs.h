#pragma once

#include "platform/dialogs.h"

#include <QMessageBox>

#include <memory>

namespace platform {

// The real dialogs: QMessageBox and QFileDialog. Message texts are plain text, so a text read
// from a file or a device is shown as it is and never interpreted as markup.
class QtDialogs : public Dialogs {
public:
    Answer message(QWidget* parent, const QString& text, const QString& title,
                   Buttons buttons = Buttons::Ok, Icon icon = Icon::None) override;
    QString openFile(QWidget* parent, const QString& title, const QString& directory,
                     const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& suggested,
                     const QString& filter) override;

    // The box message() shows, ready to exec(). message() deletes it after the answer, or
    // leaves that to its parent when the parent goes first.
    static std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const QString& text,
                                                       const QString& title, Buttons buttons,
                                                       Icon icon);
    // The answer for the button the user pressed; a box closed without a button (Escape, the
    // window's close button) counts as its "no" answer: Cancel where there is one, else No,
    // else Ok.
    static Answer answerFor(QMessageBox::StandardButton pressed, Buttons buttons);
};

} // namespace platform
