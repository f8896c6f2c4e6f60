#pragma once

// VKT's frame window: start-up, the two menus, switching between the single-supply and the
// multi-supply panel, the COM-port dialog and the end of the program. See panel.h for how the
// panels plug in and for the panel-open sign.

#include "shell/control_data.h"
#include "shell/m_str.h"
#include "shell/panel.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class SetCommFrm;

class MDIFrm : public QMainWindow {
    Q_OBJECT
public:
    struct Options {
        // Makes the panels; the empty panels of shell/empty_panel.h for a function left empty.
        shell::PanelFactory panels;
        // Ends the program with an exit code; QCoreApplication::exit unless a test records it.
        std::function<void(int exitCode)> endProgram;
    };

    explicit MDIFrm(Options options = {}, QWidget* parent = nullptr);
    ~MDIFrm() override; // releases the panels, then the database

    // The frame of this run, or null before it is made and after it is gone.
    static MDIFrm* instance();

    // Start-up: the language items, the database and its tables, the shared recordsets, the
    // settings, the texts. False with a message naming the file when the database cannot be
    // used; the program then ends.
    bool MDIForm_Load(QString* error);

    // Menu commands (the menu items run them; tests call them directly).
    QCoro::Task<> MnuSC_S_Click();           // "Single"
    QCoro::Task<> MnuSC_M_Click();           // "Multi"
    void MnuSC_Exit_Click();                 // "Exit": ends at once, no closing steps
    void MnuSet_Click();                     // "&Setup" opens: grey "COMM Port Setup" or not
    void MnuSet_Comm_Click();                // "COMM Port Setup"
    void MnuSet_Language_M_Click(int Index); // a Language item
    // Closing the frame: the open panels close with their own steps, then the program ends.
    QCoro::Task<> MDIForm_Unload();

    QMdiArea* mdiArea() const { return mdiArea_; }
    shell::Panel* singlePanel() const { return single_.get(); } // null until first opened
    shell::Panel* multiPanel() const { return multi_.get(); }
    SetCommFrm* setCommFrm() const; // null while closed
    // The control database and the settings of this run, for every window the frame opens.
    shell::ControlData& controlData() { return data_; }

    // The six captions a language load sets, and the Language items' check marks.
    MenuCaptions menuCaptions() const;
    void setMenuCaptions(const MenuCaptions& captions);
    void checkLanguageItem(int Index);

    // Menus. MnuSC_S and MnuSC_M are the panel-open sign (panel.h), read program-wide.
    QMenu* MnuSC = nullptr;            // "Supply &Connect"
    QAction* MnuSC_S = nullptr;        // "Single"
    QAction* MnuSC_M = nullptr;        // "Multi"
    QAction* MnuSC_Not00 = nullptr;    // separator
    QAction* MnuSC_Exit = nullptr;     // "Exit"
    QMenu* MnuSet = nullptr;           // "&Setup"
    QAction* MnuSet_Comm = nullptr;    // "COMM Port Setup"
    QMenu* MnuSet_Language = nullptr;  // "Language", shown only when the build offers it
    QList<QAction*> MnuSet_Language_M; // "English", "Chinese Simplified", "Chinese Traditional"

signals:
    // A panel switch has finished its steps up to showing the new panel.
    void switchFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Which { Single, Multi };

    void buildMenus();
    bool setUpLanguage(QString* error);
    shell::Panel& panel(Which which);
    QAction* panelItem(Which which) const;
    QCoro::Task<> switchTo(Which which);
    void report(const QString& text);

    Options options_;
    shell::ControlData data_; // outlives the panels: they are released first
    QMdiArea* mdiArea_ = nullptr;
    std::unique_ptr<shell::Panel> single_;
    std::unique_ptr<shell::Panel> multi_;
    QPointer<QMdiSubWindow> setCommWindow_;
    bool switching_ = false;      // a panel switch is between its first and its fourth step
    bool closing_ = false;        // the frame's closing steps have begun
    bool closeStepsDone_ = false; // they have ended; a close request is now accepted
};
