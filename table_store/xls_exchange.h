#pragma once

#include "table_store/xls_pages.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

// The export's and the import's dialogs and file access, through platform::Dialogs: shared by
// every page and panel that exchanges ".xls" files.
namespace table_store::xls {

enum class ExportResult {
    Written,
    Cancelled, // the save dialog was cancelled: nothing is said
    Declined,  // No to the overwrite question or to the code-page question: the old file stays
    Failed,    // an OK box said why; an old file stays as it was
};

// A text the operator typed that goes into a file, named as the code-page question names it
// ("the description", "the location of supply 03").
struct FreeText {
    QString field;
    QString text;
};

// What an export writes: the file's bytes (or why not) and the free texts among them.
struct ExportFile {
    ExportFile(FileContent content, std::vector<FreeText> texts = {})
        : content(std::move(content)), texts(std::move(texts)) {}
    FileContent content;
    std::vector<FreeText> texts;
};

// The Yes/No question before a file that would hold characters of the free texts as "?", as
// the code page cannot hold them: how many of which fields ("2 characters of the description
// cannot be written in this file's code page and will be written as "?". Export anyway?").
// Nothing when every character can be written.
std::optional<QString> codePageQuestion(const std::vector<FreeText>& texts);

// The save dialog offers `offered`; the chosen path is kept in *dialogName (the dialog's name for
// its next use) and gets the ".xls" extension; an existing file is only replaced after Yes to
// "File '<name>' already exist. Overwrte it ?". Then make() makes the file's bytes (read at
// that moment); when its free texts hold characters the code page cannot, the code-page
// question comes next, and No writes nothing. The bytes replace the file as a whole: a failure
// of the content or of the writing is shown in an OK box and leaves no partial file behind.
// *written gets the path.
ExportResult exportXlsFile(QWidget* parent, const QString& offered,
                           const std::function<ExportFile()>& make, QString* dialogName,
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
