#pragma once

#include <QString>
#include <QStringList>

class QWidget;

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
    // Return the chosen path, or an empty string when cancelled. filter as in QFileDialog
    // ("Excel (*.xls)").
    virtual QString openFile(QWidget* parent, const QString& title, const QString& directory,
                             const QString& filter) = 0;
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& suggested,
                             const QString& filter) = 0;
};

// The dialogs every window uses: real Qt dialogs unless a test installed others.
Dialogs& dialogs();
void setDialogs(Dialogs* replacement); // nullptr restores the real dialogs; caller owns it

} // namespace platform
