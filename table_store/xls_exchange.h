#pragma once

#include "table_store/xls_pages.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The export's and the import's dialogs and file access, through platform::Dialogs: shared by
// every page and panel that exchanges ".xls" files.
namespace table_store::xls {

enum class ExportResult {
    Written,
    Cancelled, // the save dialog was cancelled: nothing is said
    Declined,  // No to the overwrite question: the old file stays
    Failed,    // an OK box said why; an old file stays as it was
};

// The save dialog offers `offered`; the chosen path is kept in *dialogName (the dialog's name for
// its next use) and gets the ".xls" extension; an existing file is only replaced after Yes to
// "File '<name>' already exist. Overwrte it ?". Then content() makes the file's bytes (read at
// that moment), and they replace the file as a whole: a failure of the content or of the
// writing is shown in an OK box and leaves no partial file behind. *written gets the path.
ExportResult exportXlsFile(QWidget* parent, const QString& offered,
                           const std::function<FileContent()>& content, QString* dialogName,
                           QString* written = nullptr);

// The open dialog on "*.xls"; the chosen file read whole. Nothing when the dialog was
// cancelled; `error` set (and the bytes empty) when the file cannot be read.
struct ChosenFile {
    QString path;
    QByteArray bytes;
    QString error;
};
std::optional<ChosenFile> chooseXlsFile(QWidget* parent, QString* dialogName);

} // namespace table_store::xls
