/*
 * Gives the windows one way to message boxes and file dialogs, with an implementation that can be
 * swapped. Choosing a file to open or to save takes the same path: the dialog runs while the
 * databases are closed, then the chosen path is checked before the caller gets it. Refusals and
 * sharing failures are shown through the same interface, so an installed replacement receives them
 * too.
 */
#include "platform/dialogs.h"

#include "platform/database.h"
#include "platform/qt_dialogs.h"

#include <QDir>

namespace platform {

namespace {

// Built on first use, so a program that installs a replacement beforehand never creates the Qt
// one.
Dialogs& realDialogs() {
    static QtDialogs real;
    return real;
}

Dialogs* installed = nullptr;

} // namespace

Dialogs& dialogs() {
    return installed ? *installed : realDialogs();
}

void setDialogs(Dialogs* replacement) {
    installed = replacement;
}

QString Dialogs::chooseOpenFile(QWidget* parent, const QString& title, const QString& directory,
                                const QString& filter) {
    return chooseWithDatabasesClosed(parent, title,
                                     [&] { return openFile(parent, title, directory, filter); });
}

QString Dialogs::chooseSaveFile(QWidget* parent, const QString& title, const QString& suggested,
                                const QString& filter) {
    return chooseWithDatabasesClosed(parent, title,
                                     [&] { return saveFile(parent, title, suggested, filter); });
}

QString Dialogs::chooseWithDatabasesClosed(QWidget* parent, const QString& title,
                                           const std::function<QString()>& dialog) {
    QString chosen;
    {
        // Lives only for this block, so it is gone before the path is checked and a refusal is
        // shown.
        const db::ClosedForFileDialog closed;
        chosen = dialog();
    }
    return refuseDatabaseFile(parent, title, chosen);
}

QString Dialogs::refuseDatabaseFile(QWidget* parent, const QString& title, const QString& chosen) {
    const std::optional<QString> database = db::databaseOwning(chosen);
    if (!database)
        return chosen;
    message(parent,
            QStringLiteral("The file \"%1\" belongs to the database \"%2\", which this program "
                           "has open; it cannot be used here. Choose another file.")
                .arg(QDir::toNativeSeparators(chosen), QDir::toNativeSeparators(*database)),
            title, Buttons::Ok, Icon::Warning);
    return {};
}

bool tellSharingFailure(QWidget* parent, const db::Error& error, const QString& title) {
    // Other errors show nothing here and are left to the caller.
    if (!error.fromSharing())
        return false;
    dialogs().message(parent, error.message, title, Buttons::Ok, Icon::Warning);
    return true;
}

Answer closedAnswer(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    // This box has no Cancel, so closing it counts as No.
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
        return Answer::Cancel;
    }
    return Answer::Cancel;
}

} // namespace platform
