// A second VKT on the same folder, for the tests of two programs sharing one control database:
// the frame's start-up (database, base tables, shared recordsets, settings) and the table
// store's save, in a process of its own, driven line by line. Each command on standard input is
// answered on standard output:
//
//   key <password>   the database password (never on the command line)   -> "ok"
//   start            the frame's start-up on the folder given as argument -> "started" | "error:
//   ..." dialog           an import dialog that lists the folder and is cancelled -> "cancelled"
//   save <name>      saves a 20-step Internal Timed Program as "P_<name>"  -> "saved" | "error:
//   ..." tables           the catalogue's table names, joined by "|"           -> "tables <names>"
//   quit             closes the frame and its database, and ends          -> "closed"

#include "platform/dialogs.h"
#include "shell/mdi_frm.h"
#include "shell/program_settings.h"
#include "table_store/catalogue.h"
#include "table_store/table_saving.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <iostream>
#include <memory>
#include <string>

namespace {

// The import's dialog as a real one treats the folder: every file opened and closed; then
// cancelled.
class ListingDialogs : public platform::Dialogs {
public:
    explicit ListingDialogs(QString folder) : folder_(std::move(folder)) {}
    platform::Answer message(QWidget*, const QString& text, const QString&, platform::Buttons,
                             platform::Icon) override {
        std::cerr << "vkt_peer message: " << text.toStdString() << '\n';
        return platform::Answer::Ok;
    }
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override {
        for (const QFileInfo& entry : QDir(folder_).entryInfoList(QDir::Files)) {
            QFile file(entry.filePath());
            if (file.open(QIODevice::ReadOnly))
                file.read(64);
        }
        return {};
    }
    QString saveFile(QWidget* parent, const QString& title, const QString& suggested,
                     const QString& filter) override {
        return openFile(parent, title, suggested, filter);
    }

private:
    QString folder_;
};

void answer(const QString& line) {
    std::cout << line.toStdString() << '\n' << std::flush;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: vkt_peer <folder>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    ListingDialogs dialogs(folder);
    platform::setDialogs(&dialogs);
    shell::ProgramSettings& settings = shell::programSettings();
    settings.folder = folder;
    settings.languageMenuOn = false;
    std::unique_ptr<MDIFrm> frame;

    std::string input;
    while (std::getline(std::cin, input)) {
        const QString line = QString::fromStdString(input);
        const QString command = line.section(u' ', 0, 0);
        const QString rest = line.section(u' ', 1);
        if (command == QLatin1String("key")) {
            settings.databasePassword = rest;
            answer(QStringLiteral("ok"));
        } else if (command == QLatin1String("start")) {
            MDIFrm::Options options;
            options.endProgram = [](int) {};
            frame = std::make_unique<MDIFrm>(std::move(options));
            QString error;
            answer(frame->MDIForm_Load(&error) ? QStringLiteral("started")
                                               : QStringLiteral("error: ") + error);
        } else if (command == QLatin1String("dialog")) {
            platform::dialogs().chooseOpenFile(nullptr, QString(), QString(), QString());
            answer(QStringLiteral("cancelled"));
        } else if (command == QLatin1String("save") && frame && frame->controlData().Db) {
            using namespace table_store;
            std::vector<StoredRow> rows(20, StoredRow{"01.0", "0.10", "00", "05"});
            const QString fullName = fullTableName(kProgramPage, rest);
            const SaveOutcome outcome =
                saveTable(*frame->controlData().Db,
                          {kProgramPage, rest, QString(), 3, QDateTime::currentDateTime(),
                           tableExists(*frame->controlData().Db, fullName), rows});
            answer(outcome.status == SaveStatus::Saved ? QStringLiteral("saved")
                                                       : QStringLiteral("error: ") + outcome.error);
        } else if (command == QLatin1String("tables") && frame && frame->controlData().Db) {
            platform::db::Error error;
            answer(QStringLiteral("tables ") +
                   table_store::catalogueNames(*frame->controlData().Db, &error).join(u'|'));
        } else if (command == QLatin1String("quit")) {
            break;
        } else {
            answer(QStringLiteral("error: unknown or early command ") + command);
        }
    }
    frame.reset();
    platform::setDialogs(nullptr);
    answer(QStringLiteral("closed"));
    return 0;
}
