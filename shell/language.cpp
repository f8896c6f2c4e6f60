#include "shell/language.h"

#include "shell/control_database.h"
#include "shell/language_file.h"
#include "shell/mdi_frm.h"
#include "shell/panel_recaption.h"
#include "shell/program_settings.h"

#include "platform/dialogs.h"

#include <QAction>
#include <QDir>

namespace DefModule {

namespace {

// Reads the language file of Index into the texts; false when there is none to apply. A file that
// exists but cannot be used is reported.
bool readLanguage(int Index, MStrRecord& texts, MenuCaptions& captions, MDIFrm* frame) {
    const QString path =
        QDir(shell::programSettings().folder).filePath(shell::languageFileName(Index));
    const shell::LanguageFile file = shell::readLanguageFile(path);
    switch (file.status) {
    case shell::LanguageFile::Status::Missing:
        return false;
    case shell::LanguageFile::Status::Unreadable:
    case shell::LanguageFile::Status::Damaged:
        platform::dialogs().message(
            frame,
            QObject::tr("The language file \"%1\" cannot be used: %2. The texts stay as they are.")
                .arg(path, file.reason),
            QStringLiteral("VKT"), platform::Buttons::Ok, platform::Icon::Warning);
        return false;
    case shell::LanguageFile::Status::Read:
        shell::applyLanguageText(file.text, texts, captions);
        return true;
    }
    return false;
}

} // namespace

bool LoadLanguage(int Index, QString* error) {
    MDIFrm* frame = MDIFrm::instance();
    if (frame)
        frame->checkLanguageItem(Index);

    MStrRecord texts = MStr;
    MenuCaptions captions = frame ? frame->menuCaptions() : MenuCaptions{};
    if (Index == 0) {
        texts = MStrRecord{};
        captions = MenuCaptions{};
    } else if (Index == 1 || Index == 2) {
        if (!readLanguage(Index, texts, captions, frame))
            return true; // nothing loaded: no text and no stored index changes
    }
    MStr = texts;
    if (frame) {
        frame->setMenuCaptions(captions);
        // Only the open panels are re-captioned; the others take MStr when they next open.
        if (!frame->MnuSC_S->isEnabled())
            ApplyLanguageMainFrm();
        if (!frame->MnuSC_M->isEnabled())
            ApplyLanguageMultiFrm();
    }

    platform::db::Recordset* sys = frame ? frame->controlData().RsSys.get() : nullptr;
    if (!sys) {
        if (error)
            *error = QObject::tr("The control database is not open.");
        return false;
    }
    platform::db::Error dbError;
    if (shell::storeSetting(*sys, QStringLiteral("Language"), QString::number(Index),
                            shell::IfMissing::Add, &dbError) == shell::StoreResult::Failed) {
        if (error)
            *error = dbError.message;
        return false;
    }
    return true;
}

} // namespace DefModule
