/*
 * Builds the frame with its menus, then brings up the database, the settings and the language in a
 * second step that can fail. The constructor leaves a frame with English menus but no database;
 * MDIForm_Load() opens the shared recordsets in data_ and must succeed before anything uses them.
 * Language loading runs in a circle: setUpLanguage() calls LoadLanguage, which finds this frame
 * through instance() and calls back to read and set captions, move the check marks and store the
 * index. Panels are made when first asked for and then kept.
 */
#include "shell/mdi_frm.h"

#include "platform/detached_task.h"
#include "shell/control_database.h"
#include "shell/empty_panel.h"
#include "shell/language.h"
#include "shell/program_settings.h"

#include "platform/dialogs.h"
#include "platform/number_text.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

namespace {

// Does not own the frame; the constructor sets it and the destructor clears it.
MDIFrm* currentFrame = nullptr;

// The default size of the frame, in pixels; the operator may resize it.
constexpr QSize kFrameSize(1024, 768);

} // namespace

MDIFrm::MDIFrm(Options options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)) {
    // Each function is filled in separately, so a caller may supply one panel and leave the other
    // empty. Calling an empty std::function would throw.
    if (!options_.panels.single)
        options_.panels.single = shell::emptySinglePanel;
    if (!options_.panels.multi)
        options_.panels.multi = shell::emptyMultiPanel;
    if (!options_.endProgram)
        options_.endProgram = [](int exitCode) { QCoreApplication::exit(exitCode); };

    setWindowTitle(QStringLiteral("VKT"));
    resize(kFrameSize);
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setBackground(QColor(128, 128, 128));
    setCentralWidget(mdiArea_);
    buildMenus();
    // Comes after buildMenus(), because LoadLanguage uses the menu pointers of whatever frame
    // instance() returns.
    currentFrame = this;
}

MDIFrm::~MDIFrm() {
    if (currentFrame == this)
        currentFrame = nullptr;
    // The panels go first, while the menu items and the recordsets they may use still exist.
    single_.reset();
    multi_.reset();
    data_.close();
}

MDIFrm* MDIFrm::instance() {
    return currentFrame;
}

void MDIFrm::buildMenus() {
    const MenuCaptions english;
    MnuSC = menuBar()->addMenu(english.MnuSC);
    MnuSC_S = MnuSC->addAction(english.MnuSC_S);
    MnuSC_M = MnuSC->addAction(english.MnuSC_M);
    MnuSC_Not00 = MnuSC->addSeparator();
    MnuSC_Exit = MnuSC->addAction(english.MnuSC_Exit);
    MnuSet = menuBar()->addMenu(english.MnuSet);
    MnuSet_Comm = MnuSet->addAction(english.MnuSet_Comm);
    MnuSet_Language = MnuSet->addMenu(QStringLiteral("Language"));
    // The position in this list is the language index, so English has to come first as 0.
    MnuSet_Language_M.append(MnuSet_Language->addAction(QStringLiteral("English")));
    MnuSet_Language_M.first()->setCheckable(true);

    // Menu commands start coroutines that nobody awaits.
    connect(MnuSC_S, &QAction::triggered, this,
            [this] { platform::startDetached("MnuSC_S_Click", MnuSC_S_Click()); });
    connect(MnuSC_M, &QAction::triggered, this,
            [this] { platform::startDetached("MnuSC_M_Click", MnuSC_M_Click()); });
    connect(MnuSC_Exit, &QAction::triggered, this, &MDIFrm::MnuSC_Exit_Click);
    connect(MnuSet, &QMenu::aboutToShow, this, &MDIFrm::MnuSet_Click);
    connect(MnuSet_Comm, &QAction::triggered, this, &MDIFrm::MnuSet_Comm_Click);
}

// To be called once per frame: a second call would append the two items again and connect the
// earlier ones twice.
bool MDIFrm::MDIForm_Load(QString* error) {
    // 1. The two language items after the built-in "English".
    for (const QString& caption :
         {QStringLiteral("Chinese Simplified"), QStringLiteral("Chinese Traditional")}) {
        QAction* item = MnuSet_Language->addAction(caption);
        item->setCheckable(true);
        MnuSet_Language_M.append(item);
    }
    for (int index = 0; index < MnuSet_Language_M.size(); ++index)
        connect(MnuSet_Language_M[index], &QAction::triggered, this,
                [this, index] { MnuSet_Language_M_Click(index); });

    const shell::ProgramSettings& settings = shell::programSettings();
    const QString path = shell::databasePath(settings.folder);
    // Adds the path only when the cause does not already contain it, so that the message names the
    // file once.
    auto fail = [&](const QString& cause) {
        if (error)
            *error = cause.contains(path)
                         ? tr("VKT cannot start: %1").arg(cause)
                         : tr("VKT cannot start: the control database \"%1\" cannot be used: %2")
                               .arg(path, cause);
        return false;
    };

    // 2. Open the database, or create it.
    platform::db::Error dbError;
    data_.Db = shell::openControlDatabase(settings.folder, settings.databasePassword, &dbError);
    if (!data_.Db)
        return fail(dbError.message);

    // 3. Create the base tables it lacks. A table that cannot be created stays missing; for SYS
    // and MultiPS the next step then fails, and the creation's error explains why.
    QStringList creationErrors;
    shell::ensureBaseTables(*data_.Db, &creationErrors);

    // 4. The recordsets every window shares.
    data_.RsSys = data_.Db->openTable(QStringLiteral("SYS"), &dbError);
    // MultiPS is tried only after SYS has opened; otherwise the second call could overwrite the
    // error of the first in dbError.
    if (data_.RsSys)
        data_.RsMultiPS = data_.Db->openTable(QStringLiteral("MultiPS"), &dbError);
    if (!data_.RsSys || !data_.RsMultiPS)
        return fail(QStringList(creationErrors << dbError.message).join(QStringLiteral("; ")));

    // 5. The settings.
    const shell::StartSettings start = shell::readStartSettings(*data_.RsSys);
    data_.CommPortNo = start.commPortNo;
    data_.ThumbnailW = start.thumbnailW;
    data_.ThumbnailH = start.thumbnailH;

    // 6. The texts.
    QString languageError;
    if (!setUpLanguage(&languageError))
        return fail(languageError);

    // 7. No panel is open; both panel items are enabled.
    return true;
}

bool MDIFrm::setUpLanguage(QString* error) {
    const bool menuOn = shell::programSettings().languageMenuOn;
    MnuSet_Language->menuAction()->setVisible(menuOn);
    // With the menu hidden, English is loaded whatever the row holds, and LoadLanguage stores 0
    // there.
    if (!menuOn)
        return DefModule::LoadLanguage(0, error);

    // The stored language; a missing row is added with English, a value that is not a number
    // gives English for this run.
    int index = 0;
    if (auto stored = shell::settingNumber(*data_.RsSys, QStringLiteral("Language"))) {
        // The number is not limited to 0 to 2. For a stored 5, LoadLanguage changes no texts, and
        // no Language item is checked.
        index = platform::roundToInt16(*stored);
    } else if (!data_.RsSys->findFirst(QStringLiteral("Object"), QStringLiteral("Language"))) {
        platform::db::Error dbError;
        if (shell::storeSetting(*data_.RsSys, QStringLiteral("Language"), QStringLiteral("0"),
                                shell::IfMissing::Add, &dbError) == shell::StoreResult::Failed) {
            if (error)
                *error = dbError.message;
            return false;
        }
    }
    return DefModule::LoadLanguage(index, error);
}

shell::Panel& MDIFrm::panel(Which which) {
    // A reference to the member, so that the panel made below stays in the frame for later calls.
    std::unique_ptr<shell::Panel>& slot = which == Which::Single ? single_ : multi_;
    if (!slot)
        slot = (which == Which::Single ? options_.panels.single : options_.panels.multi)(*this);
    return *slot;
}

QAction* MDIFrm::panelItem(Which which) const {
    return which == Which::Single ? MnuSC_S : MnuSC_M;
}

// LoadLanguage starts from these captions for languages 1 and 2, so an entry the file lacks keeps
// its present wording.
MenuCaptions MDIFrm::menuCaptions() const {
    MenuCaptions captions;
    captions.MnuSC = MnuSC->title();
    captions.MnuSC_S = MnuSC_S->text();
    captions.MnuSC_M = MnuSC_M->text();
    captions.MnuSC_Exit = MnuSC_Exit->text();
    captions.MnuSet = MnuSet->title();
    captions.MnuSet_Comm = MnuSet_Comm->text();
    return captions;
}

void MDIFrm::setMenuCaptions(const MenuCaptions& captions) {
    MnuSC->setTitle(captions.MnuSC);
    MnuSC_S->setText(captions.MnuSC_S);
    MnuSC_M->setText(captions.MnuSC_M);
    MnuSC_Exit->setText(captions.MnuSC_Exit);
    MnuSet->setTitle(captions.MnuSet);
    MnuSet_Comm->setText(captions.MnuSet_Comm);
}

void MDIFrm::checkLanguageItem(int Index) {
    // Setting all items leaves at most one checked. setChecked() does not emit triggered, so no
    // language load starts from here.
    for (int index = 0; index < MnuSet_Language_M.size(); ++index)
        MnuSet_Language_M[index]->setChecked(index == Index);
}

void MDIFrm::report(const QString& text) {
    platform::dialogs().message(this, text, QStringLiteral("VKT"), platform::Buttons::Ok,
                                platform::Icon::Critical);
}
