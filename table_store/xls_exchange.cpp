#include "table_store/xls_exchange.h"

#include "platform/dialogs.h"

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

ExportResult exportXlsFile(QWidget* parent, const QString& offered,
                           const std::function<FileContent()>& content, QString* dialogName,
                           QString* written) {
    const QString chosen = platform::dialogs().chooseSaveFile(parent, QString(), offered, kFilter);
    if (chosen.isEmpty())
        return ExportResult::Cancelled;
    *dialogName = chosen;
    const QString path = withXlsExtension(chosen);
    if (QFileInfo::exists(path)) {
        const platform::Answer answer = platform::dialogs().message(
            parent, QStringLiteral("File '%1' already exist. Overwrte it ?").arg(fileNameOf(path)),
            QString(), platform::Buttons::YesNo);
        if (answer != platform::Answer::Yes)
            return ExportResult::Declined;
    }
    const FileContent made = content();
    if (const auto* failure = std::get_if<QString>(&made)) {
        tell(parent, *failure);
        return ExportResult::Failed;
    }
    const QByteArray& bytes = std::get<QByteArray>(made);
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

std::optional<ChosenFile> chooseXlsFile(QWidget* parent, QString* dialogName) {
    *dialogName = kPattern;
    const QString path = platform::dialogs().chooseOpenFile(parent, QString(), QString(), kFilter);
    if (path.isEmpty())
        return std::nullopt;
    *dialogName = path;
    ChosenFile chosen{path, {}, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        chosen.error =
            QStringLiteral("The file \"%1\" cannot be read: %2").arg(path, file.errorString());
        return chosen;
    }
    chosen.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        chosen.error =
            QStringLiteral("The file \"%1\" cannot be read: %2").arg(path, file.errorString());
        chosen.bytes.clear();
    }
    return chosen;
}

} // namespace table_store::xls
