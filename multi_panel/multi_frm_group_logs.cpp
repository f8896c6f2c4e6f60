// Group logs in the database: the chooser CmbTable, saving, loading and deleting.

#include "multi_panel/multi_frm.h"

#include "multi_panel/group_log_store.h"
#include "multi_panel/multi_frm_window.h"
#include "platform/dialogs.h"
#include "platform/number_text.h"
#include "shell/m_str.h"
#include "shell/mdi_frm.h"
#include "table_store/table_saving.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// Ties stored group logs to the panel through one chooser, CmbTable, whose entry 0 stands for the
// live view and whose later entries name stored logs. Picking an entry leads to CmbTable_Click,
// which either stops polling and loads the log into state.Supply, or empties the histories and
// polls again. A completed save or delete refills the chooser and picks entry 0, so it ends in the
// live view. Dialogs let events run and the panel may close meanwhile, so window_ is tested again
// before it is used after a question.
const QString kCloseTable = QStringLiteral("(Close Table)");
const QString kUntitled = QStringLiteral("(Untitle)");

void tell(QWidget* parent, const QString& text) {
    platform::dialogs().message(parent, text, QString());
}

} // namespace

void MultiFrm::connectGroupLogs() {
    // QComboBox emits activated for the operator's choices, not for setCurrentIndex. Code that
    // changes the entry must therefore run the handler itself, as chooseGroupLogEntry does.
    connect(window_->CmbTable, &QComboBox::activated, this, &MultiFrm::CmbTable_Click);
}

void MultiFrm::FillGroupLogList() {
    if (!window_)
        return;
    QComboBox* list = window_->CmbTable;
    // Clearing the list and adding to an empty one move the current index by themselves; the
    // blocker keeps those moves from reaching a slot.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItem(kCloseTable);
    if (frame_.controlData().Db)
        list->addItems(multi_panel::groupLogNames(*frame_.controlData().Db));
    // Nothing stays selected: CmbTable_Click ignores -1, and showsLiveView counts it as live. A
    // caller that wants the live view restarted follows with chooseGroupLogEntry(0).
    list->setCurrentIndex(-1);
}

// Compares the number each entry's text starts with, so 5 finds an entry reading "5 s"; the first
// match wins. The match goes through selectSamplingEntry, which also sets the interval in state
// and redraws. Without a match the chooser keeps its entry.
void MultiFrm::selectSamplingEntryOf(qint32 seconds) {
    if (!window_)
        return;
    const QComboBox* list = window_->CmbSample;
    for (int i = 0; i < list->count(); ++i) {
        if (platform::leadingNumber(list->itemText(i)) == seconds) {
            selectSamplingEntry(i);
            return;
        }
    }
}

void MultiFrm::chooseGroupLogEntry(int index) {
    if (!window_)
        return;
    {
        const QSignalBlocker quiet(window_->CmbTable);
        window_->CmbTable->setCurrentIndex(index);
    }
    CmbTable_Click();
}

void MultiFrm::CmbTable_Click() {
    if (!window_)
        return;
    MultiFrmWindow& w = *window_;
    const int index = w.CmbTable->currentIndex();
    if (index < 0)
        return;
    w.button(9)->setEnabled(index == 0);
    w.button(13)->setEnabled(index > 0);
    // An enabled button 16 makes showsLiveView answer false, so it goes off before either branch;
    // for a stored log the index above 0 already gives that answer.
    w.button(16)->setEnabled(false);
    if (index > 0) {
        // Polling stops before the load, since a later tick would mix live readings into the
        // stored histories.
        TimerGETD.stop();
        LoadGroupLog();
        return;
    }
    // The live view: every history starts afresh and the roster's flags come back.
    for (multi_panel::SupplySlot& slot : state.Supply)
        slot.startHistoryAfresh();
    DrawTrendPlots();
    if (!TimerGETD.isActive())
        TimerGETD.start();
    CmdOKConnect_Click();
}

// Works from the log name and the chosen slots held in output, once the output dialog has closed.
// An empty name ends it without a message. Each early return leaves the chooser and the view as
// they were.
void MultiFrm::SaveGroupLog() {
    if (!window_ || !frame_.controlData().Db || output.LogTableName.isEmpty())
        return;
    platform::db::Database& db = *frame_.controlData().Db;
    const QString name = output.LogTableName;
    output.LogTableName = multi_panel::groupTableName(name);
    const QString fullName = output.LogTableName;
    // The length is judged on the name as it came in, not on the full table name made from it, and
    // before the database is searched.
    if (!multi_panel::groupNameFits(name)) {
        tell(window_, QStringLiteral("The log name \"%1\" is too long: a log name holds at most "
                                     "%2 characters.")
                          .arg(name)
                          .arg(multi_panel::kMostGroupNameLength));
        return;
    }
    multi_panel::GroupSaveRequest request;
    request.fullName = fullName;
    // The search ignores letter case, as the database's table names do.
    if (table_store::tableExists(db, fullName)) {
        if (platform::dialogs().message(
                window_, QStringLiteral("Log Table already exist. Overwrte it ?"), QString(),
                platform::Buttons::YesNo) != platform::Answer::Yes)
            return;
        // Replacement is requested only after a Yes; any other answer has already ended the save
        // with the existing table untouched.
        request.replaceExisting = true;
        if (!window_)
            return;
    }
    const std::array<bool, multi_panel::kSlots> chosen = output.selected();
    request.sampling = state.SamplingInterval;
    request.now = QDateTime::currentDateTime();
    // The rows are built now because choosing entry 0 at the end starts every slot's history
    // afresh.
    request.rows = multi_panel::groupLogRows(state.Supply, chosen, state.SamplingInterval);
    if (const auto failure = multi_panel::saveGroupLog(db, request)) {
        tell(window_, *failure);
        return;
    }
    if (!window_)
        return;
    FillGroupLogList();
    chooseGroupLogEntry(0);
}

void MultiFrm::LoadGroupLog() {
    if (!window_ || !frame_.controlData().Db)
        return;
    platform::db::Database& db = *frame_.controlData().Db;
    // The table is found from the chooser's text, so the entry must already be current when this
    // runs.
    const QString fullName = multi_panel::groupTableName(window_->CmbTable->currentText());
    setBusyPointer(true);
    platform::db::Error error;
    const auto rows = multi_panel::readGroupLogRows(db, fullName, &error);
    if (!rows) {
        // Nothing was loaded: back to the live view, as "(Close Table)" does.
        setBusyPointer(false);
        tell(window_, error.message);
        // Entry 0 takes the live branch of CmbTable_Click, so this cannot lead back into the load,
        // and it restarts the timer stopped before it.
        chooseGroupLogEntry(0);
        return;
    }
    // The interval is set before anything is drawn, as it is the time step of the traces. A log
    // without a catalogue entry, or with a null Sampling, keeps the present interval.
    if (const auto entry = table_store::catalogueEntry(db, fullName);
        entry && !entry->Sampling.isNull())
        state.SamplingInterval = entry->Sampling.toInt();
    const multi_panel::AppliedGroup applied =
        multi_panel::applyLoadedGroup(multi_panel::groupFromRows(*rows), state.Supply);
    // One number serves both counts: a log with 5 visible slots gives 5 and 5, though status panel
    // 8 reads "Non" in place of a count.
    state.ConnectedCount = applied.visible;
    state.VisibleCount = applied.visible;
    if (applied.firstAddress)
        SelectChannel(*applied.firstAddress);
    selectSamplingEntryOf(state.SamplingInterval);
    MultiFrmWindow& w = *window_;
    w.StatusPanels[8]->setText(MStr.Connect + QStringLiteral(":Non"));
    w.StatusPanels[9]->setText(MStr.Visible + QLatin1Char(':') +
                               QString::number(state.VisibleCount));
    w.StatusPanels[10]->setText(MStr.View + QStringLiteral(":Table"));
    setBusyPointer(false);
    ArrangeThumbnails();
    DrawTrendPlots();
}

void MultiFrm::DeleteGroupLog() {
    if (!window_ || !frame_.controlData().Db)
        return;
    platform::db::Database& db = *frame_.controlData().Db;
    const QString name = window_->CmbTable->currentText();
    // With no entry selected the text is empty; the delete button then goes off and no message is
    // shown.
    if (name.isEmpty() || name == kUntitled) {
        window_->button(13)->setEnabled(false);
        CmdOKConnect_Click();
        return;
    }
    const QString fullName = multi_panel::groupTableName(name);
    // A file another program put in the database's place holds no log: that is what to say.
    if (platform::db::Error lost; !db.available(&lost)) {
        tell(window_, lost.message);
        return;
    }
    if (table_store::catalogueEntry(db, fullName))
        CmdOKConnect_Click();
    if (!window_)
        return;
    // Unlike the search before a save, this one wants the exact name. Finding no table means the
    // chooser is out of date, so it is filled again.
    if (!table_store::tableExistsExactly(db, fullName)) {
        tell(window_, QStringLiteral("' ") + name + QStringLiteral(" ' table no exist !"));
        FillGroupLogList();
        return;
    }
    if (platform::dialogs().message(window_,
                                    QStringLiteral("Are you sure to delete th Log '") + name +
                                        QStringLiteral("' ?"),
                                    QString(), platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    if (!window_)
        return;
    // The table and its catalogue rows go together or not at all.
    const table_store::DeleteOutcome outcome = table_store::deleteTable(db, fullName);
    if (outcome.status != table_store::DeleteStatus::Deleted) {
        tell(window_, outcome.error);
        return;
    }
    FillGroupLogList();
    chooseGroupLogEntry(0);
    CmdOKConnect_Click();
}
