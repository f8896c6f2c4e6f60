// The table store on the single-supply window: Toolbar2, saving and deleting the page's saved
// table, ".xls" exchange files and printing. The work is done by the widget-free units of
// table_store/; these procedures move data between them and the controls.

#include "single_panel/main_frm.h"
#include "single_panel/main_frm_window.h"

#include "platform/dialogs.h"
#include "platform/printed_page_printer.h"
#include "shell/control_data.h"
#include "shell/m_str.h"
#include "shell/plain_text.h"
#include "shell/printouts.h"
#include "single_panel/control_events.h"
#include "single_panel/table_name_lists.h"
#include "single_panel/table_pictures.h"
#include "table_store/log_print.h"
#include "table_store/table_print.h"
#include "table_store/table_saving.h"
#include "table_store/xls_exchange.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>

namespace {

using program_tables::GridKind;
using namespace table_store;

// Moves programs, presets and logs between the window's pages and the database, exchange files and
// printed pages. Toolbar2_ButtonClick sends each button to its procedure, which works on the page
// shown in Tab1 and takes its data from that page's grid or, for the data log, from the sample
// arrays in state. A dialog may outlive the window, so saving, deleting and importing test window_
// again after asking the user. Saving and deleting then refill the name lists, so that these
// follow the catalogue.
constexpr int kSettingPage = 4;
constexpr int kDescriptionLength = 255; // characters of DescriptionT.Description

void tell(QWidget* parent, const QString& text) {
    platform::dialogs().message(parent, text, QString());
}

bool ask(QWidget* parent, const QString& text) {
    return platform::dialogs().message(parent, text, QString(), platform::Buttons::YesNo) ==
           platform::Answer::Yes;
}

// The busy pointer (arrow and hourglass) from its making to end() or the end of the scope.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyPointer() { end(); }
    // A copy would restore the pointer a second time, so copying is ruled out.
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
    // May be called early, before a message is shown, and runs again from the destructor. Qt keeps
    // override cursors on a stack, so on_ makes sure that only the one pushed here is popped.
    void end() {
        if (on_)
            QApplication::restoreOverrideCursor();
        on_ = false;
    }

private:
    bool on_ = true;
};

} // namespace

void MainFrm::connectTableStore() {
    MainFrmWindow& w = *window_;
    // The index ties everything together: it picks the picture, forms the object name and is the
    // case number in Toolbar2_ButtonClick.
    for (int i = 1; i <= 5; ++i) {
        w.Toolbar2Buttons[i]->setIcon(single_panel::tablePicture(i));
        w.Toolbar2Buttons[i]->setObjectName(QStringLiteral("Toolbar2_%1").arg(i));
        connect(w.Toolbar2Buttons[i], &QAction::triggered, this,
                [this, i] { Toolbar2_ButtonClick(i); });
    }
    w.Toolbar2->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // A description holds what the catalogue's field holds, so a save never drops it.
    for (QLineEdit* box : w.TextTableD)
        box->setMaxLength(kDescriptionLength);
    // A move over the toolbar or one of its buttons, without a mouse button pressed.
    single_panel::ControlEvents* events = single_panel::ControlEvents::forWindow(this, window_);
    const auto watchMoves = [this, events](QWidget* widget) {
        // Without mouse tracking a widget receives move events only while a mouse button is held
        // down.
        widget->setMouseTracking(true);
        events->watch(widget, [this](QEvent* event) {
            if (event->type() == QEvent::MouseMove)
                Toolbar2_MouseMove();
            return false;
        });
    };
    watchMoves(w.Toolbar2);
    for (int i = 1; i <= 5; ++i) {
        // The toolbar shows each action through a widget of its own, and a move over it goes to
        // that widget first, so it is watched too. The result is null for an action that has no
        // widget.
        if (QWidget* button = w.Toolbar2->widgetForAction(w.Toolbar2Buttons[i]))
            watchMoves(button);
    }
}

void MainFrm::Toolbar2_ButtonClick(int button) {
    if (!window_)
        return;
    const int page = window_->Tab1->currentIndex();
    switch (button) {
    case 1:
        SaveTable();
        break;
    case 2:
        ExportTableToXls();
        break;
    case 3:
        ImportTableFromXls();
        break;
    case 4:
        DeleteTable();
        break;
    case 5:
        // Printing is the one button that is divided by page here; the other procedures look up
        // the page themselves. On the Setting page no branch matches and nothing is printed.
        if (page == kProgramPage)
            PrintProgramTable();
        else if (page == kExternalPage)
            PrintExternalTable();
        else if (page == kPresetPage)
            PrintPresetTable();
        else if (page == kLogPage)
            PrintDataLog();
        break;
    default:
        break;
    }
}

void MainFrm::Toolbar2_MouseMove() {
    if (!window_)
        return;
    MainFrmWindow& w = *window_;
    const int page = w.Tab1->currentIndex();
    if (page < 0 || page >= kSettingPage)
        return;
    // The tips are renewed as the pointer moves over the toolbar, so they suit the current page by
    // the time one appears: log on the Data Log page, table on the others.
    const bool log = page == kLogPage;
    w.Toolbar2Buttons[1]->setToolTip(shell::plainToolTip(log ? MStr.Save_Log : MStr.Save_Table));
    w.Toolbar2Buttons[4]->setToolTip(
        shell::plainToolTip(log ? MStr.Delete_Log : MStr.Delete_Table));
    w.Toolbar2Buttons[5]->setToolTip(shell::plainToolTip(log ? MStr.Print_Log : MStr.Print_Table));
}

void MainFrm::SaveTable() {
    if (!window_ || !data_.Db)
        return;
    MainFrmWindow& w = *window_;
    const int page = w.Tab1->currentIndex();
    if (page < 0 || page >= kSettingPage)
        return;
    const QString name = w.CmbTableName[page]->currentText();
    // A name that cannot stand for a stored table, such as the untitled entry, is not reported;
    // the cursor goes to the list so that one can be typed.
    if (!namesStoredTable(name)) {
        w.CmbTableName[page]->setFocus();
        return;
    }
    if (!nameFits(name)) {
        tell(window_, MStr.Enter_TableNErr);
        FillTableNameLists();
        return;
    }
    const bool log = page == kLogPage;
    // Used twice: to ask before overwriting, and in the request to saveTable. No question is asked
    // for a new name.
    const bool exists = tableExists(*data_.Db, fullTableName(page, name));
    if (exists && !ask(window_, log ? QStringLiteral("Log already exist. Overwrte it ?")
                                    : QStringLiteral("Table already exist. Overwrte it ?")))
        return;
    if (!window_)
        return;
    // The rows as the page holds them now, after the question.
    std::vector<StoredRow> rows;
    switch (page) {
    case kProgramPage:
        rows = gridTableRows(w.gridP);
        break;
    case kExternalPage:
        // The output ticks are held in check boxes and not in the grid, so they are fetched step
        // by step while the rows are built.
        rows = gridTableRows(w.gridE, [this](int step) { return outputTicked(step); });
        break;
    case kPresetPage:
        rows = gridTableRows(w.gridM);
        break;
    default:
        // A save takes the live log, whichever of the two logs the chart shows.
        rows = logTableRows(state.LiveLog.values, state.SamplingInterval);
        break;
    }
    const SaveOutcome outcome =
        saveTable(*data_.Db, {page, name, w.TextTableD[page]->text(), state.SamplingInterval,
                              QDateTime::currentDateTime(), exists, std::move(rows)});
    switch (outcome.status) {
    case SaveStatus::NameRefused:
        tell(window_, MStr.Enter_TableNErr);
        break;
    case SaveStatus::Failed:
        tell(window_, outcome.error);
        break;
    case SaveStatus::Saved:
        // A table can be saved while some of its values are lost; the user is then told which.
        if (!outcome.lost.empty())
            tell(window_, lostValuesMessage(page, outcome.lost));
        break;
    }
    // Runs after a failed save too, so that the lists show what the catalogue really holds.
    FillTableNameLists();
}

void MainFrm::DeleteTable() {
    if (!window_ || !data_.Db)
        return;
    MainFrmWindow& w = *window_;
    const int page = w.Tab1->currentIndex();
    if (page < 0 || page >= kSettingPage)
        return;
    const QString name = w.CmbTableName[page]->currentText();
    if (!namesStoredTable(name))
        return;
    const QString fullName = fullTableName(page, name);
    // A file another program put in the database's place holds no table: that is what to say.
    if (platform::db::Error lost; !data_.Db->available(&lost)) {
        tell(window_, lost.message);
        return;
    }
    // A name without a table is reported, and the refill reads the catalogue afresh.
    if (!tableExistsExactly(*data_.Db, fullName)) {
        tell(window_, QStringLiteral("' ") + name + QStringLiteral(" ' table no exist !"));
        FillTableNameLists();
        return;
    }
    const QString what = page == kLogPage ? QStringLiteral("Log") : QStringLiteral("table");
    // Both values go in with a single arg call, so a table name that itself contains %1 or %2 is
    // left as it is.
    if (!ask(window_, QStringLiteral("Are you sure to delete th %1 '%2' ?").arg(what, name)))
        return;
    const DeleteOutcome outcome = deleteTable(*data_.Db, fullName);
    if (outcome.status == DeleteStatus::Failed) {
        tell(window_, outcome.error);
        FillTableNameLists();
        return;
    }
    // The table is already deleted at this point. What follows only resets controls, so a window
    // closed in the meantime needs none of it.
    if (!window_)
        return;
    if (page == kLogPage) {
        // Entry 0 is the untitled one. Setting the index from code does not raise the activated
        // signal, so the handler for a picked name is called by hand.
        w.CmbTableName[kLogPage]->setCurrentIndex(0);
        CmbTableName_Click(kLogPage);
        w.TextTableD[kLogPage]->clear();
        w.Option2[0]->setChecked(true);
        w.Option2[1]->setEnabled(false);
    } else {
        CmdCT_Click();
    }
    FillTableNameLists();
}

void MainFrm::ExportTableToXls() {
    if (!window_)
        return;
    MainFrmWindow& w = *window_;
    const int page = w.Tab1->currentIndex();
    if (page < 0 || page >= kSettingPage)
        return;
    const bool now = w.Option2[0]->isChecked();
    const bool loaded = w.Option2[1]->isChecked();
    // Neither choice may be checked. The view is then None, and the content below is built with a
    // null log and an interval of 0.
    const auto view = now ? xls::LogView::Now : loaded ? xls::LogView::Log : xls::LogView::None;
    const QString offered =
        xls::offeredExportName(page, state.SupplyAddress, w.CmbTableName[page]->currentText(), view,
                               state.LoadedLogName, QDateTime::currentDateTime(), DialogFileName);
    const QPointer<MainFrmWindow> window = window_;
    // The content is built when exportXlsFile asks for it. Page and log choice are those of the
    // moment of the click, while texts and rows are read at the time of the call. The guarded
    // pointer becomes null when the window is destroyed, and a closed window then yields a text
    // that says so.
    const auto content = [this, window, page, now, loaded]() -> xls::ExportFile {
        if (!window)
            return xls::FileContent(QStringLiteral("The window has been closed."));
        const xls::BlockHeading heading{window->CmbAddr->currentText(),
                                        window->TextLocation->text(),
                                        window->TextTableD[page]->text()};
        const std::vector<xls::FreeText> texts{
            {QStringLiteral("the location"), heading.location},
            {QStringLiteral("the description"), heading.description}};
        switch (page) {
        case kProgramPage:
            return {xls::programFile(window->gridP, heading), texts};
        case kExternalPage:
            return {xls::programFile(window->gridE, heading,
                                     [this](int step) { return outputTicked(step); }),
                    texts};
        case kPresetPage:
            return {xls::programFile(window->gridM, heading), texts};
        default:
            if (now)
                return {xls::logFile(heading, &state.LiveLog.values, state.SamplingInterval),
                        texts};
            if (loaded)
                return {xls::logFile(heading, &state.LoadedLog.values, state.LoadedLogInterval),
                        texts};
            return {xls::logFile(heading, nullptr, 0), texts};
        }
    };
    xls::exportXlsFile(window_, offered, content, &DialogFileName);
}

void MainFrm::ImportTableFromXls() {
    if (!window_)
        return;
    // Read before the file dialog opens, so the file goes to the page that was shown when the
    // button was pressed.
    const int page = window_->Tab1->currentIndex();
    const auto chosen = xls::chooseXlsFile(window_, &DialogFileName);
    if (!chosen || !window_)
        return;
    // Tested before the page, so a file that could not be read is reported on the Setting page as
    // well.
    if (!chosen->error.isEmpty()) {
        tell(window_, chosen->error);
        return;
    }
    if (page < 0 || page >= kSettingPage)
        return;
    // Covers parsing and filling. The failure branches end it before their message, so the dialog
    // appears with the normal pointer; the other paths leave it to the destructor.
    BusyPointer busy;
    MainFrmWindow& w = *window_;
    if (page == kLogPage) {
        const auto parsed = xls::parseLogFile(chosen->bytes);
        // The result holds either a failure or the import. The std::get further down relies on the
        // failure having been dealt with here.
        if (const auto* failure = std::get_if<xls::ImportFailure>(&parsed)) {
            busy.end();
            tell(window_, failure->message);
            return;
        }
        // Applied only after the whole file has been parsed, so a failed import leaves the
        // previous loaded log untouched.
        xls::applyLogImport(std::get<xls::LogImport>(parsed), state.LoadedLog.values,
                            state.LoadedLogInterval);
        // The imported log is known by its file's name only.
        state.LoadedLogName = xls::baseNameOf(chosen->path);
        state.LoadedLogDate = QDateTime();
        state.LoadedLogTime = QDateTime();
        state.LoadedLogDescription.clear();
        // Setting the edit text runs CmbTableName_Change, which refreshes the buttons, and not
        // CmbTableName_Click. A stored log of the same name is therefore not loaded over the
        // imported one.
        w.CmbTableName[kLogPage]->setEditText(state.LoadedLogName);
        w.TextTableD[kLogPage]->setText(state.LoadedLogDescription);
        w.Option2[1]->setEnabled(true);
        // As after loading a stored log, a choice that is already checked raises no change, so the
        // chart is drawn directly.
        if (w.Option2[1]->isChecked())
            DrawChart();
        else
            w.Option2[1]->setChecked(true);
        return;
    }
    // The log page has returned above and Setting was turned away, so the page is one of the three
    // with a grid. The cast needs GridKind to number them as Tab1 does.
    const GridKind kind = GridKind(page);
    const auto parsed = xls::parseProgramFile(chosen->bytes, kind);
    if (const auto* failure = std::get_if<xls::ImportFailure>(&parsed)) {
        busy.end();
        tell(window_, failure->message);
        return;
    }
    const xls::ProgramImport& import = std::get<xls::ProgramImport>(parsed);
    program_tables::ProgramGrid& grid = page == kProgramPage    ? w.gridP
                                        : page == kExternalPage ? w.gridE
                                                                : w.gridM;
    // An import replaces the rows: the old ones go first, then those of the file follow in their
    // order.
    grid.cutToHeader();
    for (const QStringList& row : import.rows)
        grid.addRow(row);
    // For each step the file gives, 0 clears the box, 1 ticks it and 2 puts it in the third state.
    // Steps without an entry keep their box as it was.
    for (const auto& [step, value] : import.outputStates) {
        QCheckBox* box = w.OutputCK[std::size_t(step)];
        box->setTristate(value == 2);
        box->setCheckState(value == 0   ? Qt::Unchecked
                           : value == 1 ? Qt::Checked
                                        : Qt::PartiallyChecked);
    }
    w.showGrid(grid, gridView(kind));
    if (page == kProgramPage) {
        CheckProgramTable();
    } else if (page == kExternalPage) {
        CheckExternalTable();
        PlaceOutputChecks();
    } else {
        CheckPresetTable();
    }
}

// Hands the job something to draw on and reports a failure. A printTarget that is set receives the
// page directly, with no printer or PDF and no message on success. Otherwise printPages makes the
// page, which lives until this function returns. The job has finished by then, so callers may
// capture their local variables by reference.
void MainFrm::print(const QString& what, const std::function<bool(platform::PrintedPage&)>& job) {
    if (printTarget) {
        if (!job(*printTarget))
            tell(window_, QStringLiteral("The page could not be printed."));
        return;
    }
    const std::unique_ptr<platform::PrintedPage> page = printPages(shell::printoutOf(what));
    if (!job(*page)) {
        tell(window_, QStringLiteral("The page could not be printed."));
        return;
    }
    // Read after the job is done. A path that is not empty means the output went to a PDF file,
    // and the user is told where.
    if (!page->pdfPath().isEmpty())
        tell(window_, shell::printedToPdfText(page->pdfPath()));
}

namespace {

// Name and description come from the page's controls. The location is passed in because callers
// take it from state. The page must be one that has a name list.
TableHeading headingOf(const MainFrmWindow& w, int page, const QString& location) {
    return {w.CmbTableName[page]->currentText(), w.TextTableD[page]->text(), location};
}

// A printout is named after what it shows and, when it has one, the table's name.
QString printoutName(const QString& what, const QString& tableName) {
    // With "Data Log" and a table name of " Test " the result is "Data Log Test"; a name made of
    // blanks leaves "Data Log".
    return tableName.trimmed().isEmpty() ? what : what + u' ' + tableName.trimmed();
}

} // namespace

void MainFrm::PrintProgramTable() {
    if (!window_)
        return;
    const TableHeading heading = headingOf(*window_, kProgramPage, state.SupplyLocation);
    print(printoutName(QStringLiteral("Internal Timed Program"), heading.name),
          [&](platform::PrintedPage& page) {
              return table_store::PrintProgramTable(page, window_->gridP, heading);
          });
}

void MainFrm::PrintExternalTable() {
    if (!window_)
        return;
    const TableHeading heading = headingOf(*window_, kExternalPage, state.SupplyLocation);
    print(printoutName(QStringLiteral("External Timed Program"), heading.name),
          [&](platform::PrintedPage& page) {
              // outputTicked answers false for a step outside the range of the check boxes, and
              // also when there is no window.
              return table_store::PrintExternalTable(
                  page, window_->gridE, heading, [this](int step) { return outputTicked(step); });
          });
}

void MainFrm::PrintPresetTable() {
    if (!window_)
        return;
    const TableHeading heading = headingOf(*window_, kPresetPage, state.SupplyLocation);
    const QPointer<MainFrmWindow> window = window_;
    print(printoutName(QStringLiteral("Internal Preset Memory"), heading.name),
          [&](platform::PrintedPage& page) {
              return table_store::PrintPresetTable(
                  page, window_->gridM, heading, [window](int preset) {
                      // A preset beyond the last selector counts as not chosen, and so does any
                      // preset once the window is gone.
                      return window && preset < int(window->Option1.size()) &&
                             window->Option1[std::size_t(preset)]->isChecked();
                  });
          });
}

void MainFrm::PrintDataLog() {
    if (!window_)
        return;
    MainFrmWindow& w = *window_;
    // Gathers everything the printout shows before printing begins. The two logs go in as pointers
    // to the samples in state, so their values are the ones held when the job runs.
    DataLogPrint p;
    p.nowChosen = w.Option2[0]->isChecked();
    p.logChosen = w.Option2[1]->isChecked();
    p.liveLog = &state.LiveLog.values;
    p.samplingInterval = state.SamplingInterval;
    p.loadedLog = &state.LoadedLog.values;
    p.loadedLogInterval = state.LoadedLogInterval;
    p.loadedLogName = state.LoadedLogName;
    p.loadedLogDate = state.LoadedLogDate;
    p.loadedLogTime = state.LoadedLogTime;
    p.loadedLogDescription = state.LoadedLogDescription;
    p.supplyDescription = state.SupplyDescription;
    p.supplyLocation = state.SupplyLocation;
    p.address = w.CmbAddr->currentText();
    // MainFrmState derives from ChartRanges, so this assignment takes over just the axis ranges,
    // as the chart uses them.
    p.ranges = state;
    p.now = QDateTime::currentDateTime();
    // The name of the loaded log joins the printout's name only when that log is chosen; otherwise
    // the name is plain "Data Log".
    print(printoutName(QStringLiteral("Data Log"), p.logChosen ? p.loadedLogName : QString()),
          [&](platform::PrintedPage& page) { return table_store::PrintDataLog(page, p); });
}
