#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace platform::db {
struct Error;
}

namespace platform {

enum class Answer { Ok, Yes, No, Cancel };
enum class Buttons { Ok, YesNo, OkCancel, YesNoCancel };
enum class Icon { None, Information, Question, Warning, Critical };

// The answer of a box closed without a choice (its close button or Escape).
Answer closedAnswer(Buttons buttons);

// Message boxes and file dialogs behind one interface, so tests can answer them from a script.
// Texts are shown as plain text, never interpreted as markup.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual Answer message(QWidget* parent, const QString& text, const QString& title,
                           Buttons buttons = Buttons::Ok, Icon icon = Icon::None) = 0;

    // The file dialogs as the windows use them: the process's databases are closed while the
    // dialog lists folders (see db::ClosedForFileDialog), and a file of an open database (the
    // file itself, its log, index or journal) is never handed out: choosing one shows a message
    // naming it and counts as a cancel. Return the chosen path, or an empty string.
    QString chooseOpenFile(QWidget* parent, const QString& title, const QString& directory,
                           const QString& filter);
    QString chooseSaveFile(QWidget* parent, const QString& title, const QString& suggested,
                           const QString& filter);

    // The bare dialogs under those. Return the chosen path, or an empty string when cancelled.
    // filter as in QFileDialog ("Excel (*.xls)").
    virtual QString openFile(QWidget* parent, const QString& title, const QString& directory,
                             const QString& filter) = 0;
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& suggested,
                             const QString& filter) = 0;

private:
    QString chooseWithDatabasesClosed(QWidget* parent, const QString& title,
                                      const std::function<QString()>& dialog);
    QString refuseDatabaseFile(QWidget* parent, const QString& title, const QString& chosen);
};

// Shows, in an OK box, a write's failure that another program sharing the database caused (the
// file held past the busy time-out, or its files taken over), also where a window passes other
// database errors over in silence. True when it was shown.
bool tellSharingFailure(QWidget* parent, const db::Error& error, const QString& title = {});

// The dialogs every window uses: real Qt dialogs unless a test installed others.
Dialogs& dialogs();
void setDialogs(Dialogs* replacement); // nullptr restores the real dialogs; caller owns it

} // namespace platform
