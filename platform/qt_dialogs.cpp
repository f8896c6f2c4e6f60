#include "platform/qt_dialogs.h"

#include <QFileDialog>
#include <QPointer>

namespace platform {

namespace {

QMessageBox::StandardButtons standardButtons(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon messageIcon(Icon icon) {
    switch (icon) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

} // namespace

std::unique_ptr<QMessageBox> QtDialogs::makeMessageBox(QWidget* parent, const QString& text,
                                                       const QString& title, Buttons buttons,
                                                       Icon icon) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setTextFormat(Qt::PlainText);
    box->setIcon(messageIcon(icon));
    box->setWindowTitle(title);
    box->setText(text);
    box->setStandardButtons(standardButtons(buttons));
    return box;
}

Answer QtDialogs::answerFor(QMessageBox::StandardButton pressed, Buttons buttons) {
    switch (pressed) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return closedAnswer(buttons);
    }
}

Answer QtDialogs::message(QWidget* parent, const QString& text, const QString& title,
                          Buttons buttons, Icon icon) {
    // The box is watched, not owned: a parent deleted while the box is up (a window closing
    // under its own message) deletes the box with it. Then nothing is read from the box and the
    // answer is that of a box closed without a choice.
    const QPointer<QMessageBox> box = makeMessageBox(parent, text, title, buttons, icon).release();
    box->exec();
    if (!box)
        return closedAnswer(buttons);
    const Answer answer = answerFor(box->standardButton(box->clickedButton()), buttons);
    delete box.data();
    return answer;
}

QString QtDialogs::openFile(QWidget* parent, const QString& title, const QString& directory,
                            const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, directory, filter);
}

QString QtDialogs::saveFile(QWidget* parent, const QString& title, const QString& suggested,
                            const QString& filter) {
    // The programs ask their own question before they replace a file; the dialog asks none.
    return QFileDialog::getSaveFileName(parent, title, suggested, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

} // namespace platform
