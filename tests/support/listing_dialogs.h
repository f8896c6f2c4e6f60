#pragma once

// File dialogs that behave as a real one does towards the folder it lists: it opens and closes
// every file in it. On Linux that ends every lock the process holds on those files, which is
// what the databases of the process must survive.

#include "tests/support/scripted_dialogs.h"

#include <functional>

namespace test_support {

// Opens and closes every file of the folder (reading a little of each), as a dialog does.
void openAndCloseEveryFile(const QString& folder);

// Scripted dialogs whose open and save dialogs list `folder` before and after running `whileUp`
// (what the test wants to happen while the dialog is up), then give the scripted path.
class ListingDialogs : public ScriptedDialogs {
public:
    explicit ListingDialogs(QString folder) : folder_(std::move(folder)) {}
    std::function<void()> whileUp;

    QString openFile(QWidget* parent, const QString& title, const QString& directory,
                     const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& suggested,
                     const QString& filter) override;

private:
    void list();
    QString folder_;
};

} // namespace test_support
