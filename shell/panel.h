#pragma once

// How the frame plugs in its two panels, the single-supply window (MainFrm) and the multi-supply
// window (MultiFrm).
//
// The frame owns one Panel object per panel, made by the PanelFactory at the panel's first opening
// and kept until the frame is destroyed. The object is the panel's form state: it outlives the
// panel's widgets, which exist only while the panel is open.
//
// The panel-open sign. The enabled state of the frame's menu items is the only record of which
// panel is open, and the whole program reads it: MDIFrm::MnuSC_S disabled means the single-supply
// panel is open, MDIFrm::MnuSC_M disabled the multi-supply panel. The frame disables the item just
// before it calls show(); the panel enables its own item again as the last closing step of its
// unload, however it is closed (unload(), its window's close button, or by itself). A panel's
// code that resumes after a wait (a device exchange, a timer tick) and finds its item enabled
// belongs to a closed opening: it closes the panel (unload) and returns touching no widget.
//
// Switching. "Single" runs: co_await multi->unload(); let pending events run once; disable
// MnuSC_S; co_await single->show(). "Multi" does the same the other way round. Closing the frame
// awaits both unloads before the program ends. "Exit" ends the program without unloading:
// destroying a Panel runs no closing step and sends nothing to a supply.
//
// Rules for implementations:
// - Each opening carries its own token (a generation number): a coroutine of an earlier opening
//   that resumes after that opening closed touches nothing, even when the panel is open again.
// - A coroutine started and not awaited (from a handler or a timer) goes through
//   platform::startDetached, which reports what escapes it; flags that mark work under way are
//   held by scope guards (platform/scope_guard.h).
// - Long-lived procedures run on the Panel object, capture the opening's token by value and reach
//   widgets only through a QPointer checked after every co_await.
// - The panel's window is an MDI child: add it with frame.mdiArea()->addSubWindow(). A close
//   request on it (its close button) is ignored and runs unload() instead, which removes the
//   window with deleteLater() once its closing steps are done.
// - Texts from MStr and from the database are shown as plain text (shell/plain_text.h).

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class MDIFrm;

namespace shell {

class Panel {
public:
    virtual ~Panel() = default;

    // Opens the panel: creates its window in the frame's MDI area and runs its load step
    // (Form_Load), or brings the window to the front when it is open. The frame has disabled the
    // panel's menu item just before. The task ends when the load step has ended; a load step that
    // waits on a supply ends later, while events keep running (other menu commands included: a
    // switch to the other panel may unload this one meanwhile, which the load step finds out
    // through its token or its enabled item). An error the load step does not handle itself is
    // thrown as a std::exception (what() in UTF-8): the frame shows it and enables the item again
    // when the panel did not open.
    virtual QCoro::Task<> show() = 0;

    // Closes the panel with its own closing steps (Form_Unload), the last of which enables its
    // menu item again; the task ends when they are done (the single-supply panel's ENDS has been
    // answered or has timed out). Does nothing when the panel is not open. Never throws. A second
    // call while a closing is in progress ends when that closing has ended.
    virtual QCoro::Task<> unload() = 0;

    // The window exists (from the start of show() until unload() has ended).
    virtual bool isOpen() const = 0;

    // Puts the texts of MStr on the panel's controls (DefModule::ApplyLanguageMainFrm or
    // DefModule::ApplyLanguageMultiFrm end here). Called only while the panel is open: by a
    // language load, and by the panel's own load step.
    virtual void applyLanguage() = 0;
};

// Makes the frame's panels; each function is called once per frame, at the panel's first
// opening. The frame passes itself: its menu items and MDI area are what a panel needs of it.
struct PanelFactory {
    std::function<std::unique_ptr<Panel>(MDIFrm& frame)> single;
    std::function<std::unique_ptr<Panel>(MDIFrm& frame)> multi;
};

} // namespace shell
