/*
 * Stands in for file dialogs that read a folder's files while they are up: the folder is read
 * before and after the optional whileUp hook, and only then does the scripted base class give the
 * answer.
 */
#include "tests/support/listing_dialogs.h"

#include <QDir>
#include <QFile>

namespace test_support {

void openAndCloseEveryFile(const QString& folder) {
    // Hidden has to be asked for, as QDir otherwise leaves such files out. Subfolders are not
    // entered.
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile file(entry.filePath());
        if (file.open(QIODevice::ReadOnly))
            file.read(64);
    }
}

void ListingDialogs::list() {
    openAndCloseEveryFile(folder_);
    if (whileUp)
        whileUp();
    openAndCloseEveryFile(folder_);
}

QString ListingDialogs::openFile(QWidget* parent, const QString& title, const QString& directory,
                                 const QString& filter) {
    list();
    return ScriptedDialogs::openFile(parent, title, directory, filter);
}

QString ListingDialogs::saveFile(QWidget* parent, const QString& title, const QString& suggested,
                                 const QString& filter) {
    list();
    return ScriptedDialogs::saveFile(parent, title, suggested, filter);
}

} // namespace test_support
