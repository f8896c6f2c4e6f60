/*
 * Runs the dialogs and the file access for exporting and importing ".xls" files, while the content
 * comes from a callback or goes back to the caller as bytes. An export asks for the path, asks
 * before overwriting, has the content made, asks about characters that would be lost, and only
 * then opens the file for writing. An import returns the bytes together with an error text that
 * the caller has to check.
 */
#include "table_store/xls_exchange.h"

#include "platform/dialogs.h"
#include "table_store/cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace table_store::xls {

namespace {

const QString kFilter = QStringLiteral("Excel (*.xls)");
const QString kPattern = QStringLiteral("*.xls");

void tell(QWidget* parent, const QString& text) {
    platform::dialogs().message(parent, text, QString());
}

} // namespace

std::optional<QString> codePageQuestion(const std::vector<FreeText>& texts) {
    QStringList losses;
    for (const FreeText& text : texts) {
        const int lost = cp1252Losses(text.text);
        if (lost > 0)
            losses << QStringLiteral("%1 %2 of %3")
                          .arg(lost)
                          .arg(lost == 1 ? QStringLiteral("character")
                                         : QStringLiteral("characters"),
                               text.field);
    }
    if (losses.isEmpty())
        return std::nullopt;
    // The last entry is taken off so that it can be joined with "and": three losses read "A, B and
    // C", while a single one stands alone.
    const QString last = losses.takeLast();
    const QString which = losses.isEmpty()
                              ? last
                              : losses.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    return which + QStringLiteral(" cannot be written in this file's code page and will be "
                                  "written as \"?\". Export anyway?");
}

ExportResult exportXlsFile(QWidget* parent, const QString& offered,
                           const std::function<ExportFile()>& make, QString* dialogName,
                           QString* written) {
    const QString chosen = platform::dialogs().chooseSaveFile(parent, QString(), offered, kFilter);
    if (chosen.isEmpty())
        return ExportResult::Cancelled;
    *dialogName = chosen;
    // The existence test below must use the path with its extension, since that is the file to be
    // replaced, whatever the dialog checked. *dialogName keeps the name as chosen, even if the
    // operator declines later.
    const QString path = withXlsExtension(chosen);
    if (QFileInfo::exists(path)) {
        const platform::Answer answer = platform::dialogs().message(
            parent, QStringLiteral("File '%1' already exist. Overwrte it ?").arg(fileNameOf(path)),
            QString(), platform::Buttons::YesNo);
        if (answer != platform::Answer::Yes)
            return ExportResult::Declined;
    }
    // Made only after the overwrite question, so the content is as current as possible and a No
    // costs no work.
    const ExportFile made = make();
    if (const auto* failure = std::get_if<QString>(&made.content)) {
        tell(parent, *failure);
        return ExportResult::Failed;
    }
    // The format's code page is fixed: what it cannot hold is lost, so the operator decides.
    if (const std::optional<QString> question = codePageQuestion(made.texts)) {
        const platform::Answer answer =
            platform::dialogs().message(parent, *question, QString(), platform::Buttons::YesNo);
        if (answer != platform::Answer::Yes)
            return ExportResult::Declined;
    }
    const QByteArray& bytes = std::get<QByteArray>(made.content);
    // QSaveFile writes to a temporary file and puts it in place on commit. If opening, writing or
    // committing fails, the old file is kept; a short write counts as a failure too.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        tell(parent,
             QStringLiteral("The file \"%1\" cannot be written: %2").arg(path, file.errorString()));
        return ExportResult::Failed;
    }
    if (written)
        *written = path;
    return ExportResult::Written;
}

// Unlike the export, a cancelled dialog changes *dialogName here: it is left at the pattern.
std::optional<ChosenFile> chooseXlsFile(QWidget* parent, QString* dialogName) {
    *dialogName = kPattern;
    const QString path = platform::dialogs().chooseOpenFile(parent, QString(), QString(), kFilter);
    if (path.isEmpty())
        return std::nullopt;
    *dialogName = path;
    ChosenFile chosen{path, {}, {}};
    QFile file(path);
    // A file that cannot be opened still returns a value, with path and error set; an empty
    // optional means cancelled and nothing else.
    if (!file.open(QIODevice::ReadOnly)) {
        chosen.error =
            QStringLiteral("The file \"%1\" cannot be read: %2").arg(path, file.errorString());
        return chosen;
    }
    chosen.bytes = file.readAll();
    // readAll has no failure result of its own and may return part of the file, so the error state
    // decides and partial bytes are dropped. An empty file gives empty bytes without an error, so
    // callers must test the error text, not the bytes.
    if (file.error() != QFileDevice::NoError) {
        chosen.error =
            QStringLiteral("The file \"%1\" cannot be read: %2").arg(path, file.errorString());
        chosen.bytes.clear();
    }
    return chosen;
}

} // namespace table_store::xls
