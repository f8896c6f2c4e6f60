// The name lists of the stored tables (CmbTableName, one per page) and the buttons of Toolbar2
// that depend on them.

#include "single_panel/main_frm.h"
#include "single_panel/main_frm_window.h"

#include "platform/database.h"
#include "shell/control_data.h"
#include "single_panel/table_name_lists.h"
#include "table_store/table_saving.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using single_panel::Page;
using table_store::kLogPage;
using table_store::kPresetPage;
using table_store::kProgramPage;

// The pages before Setting have a name list; Setting has none.
constexpr int kListPages = int(Page::Setting);

} // namespace

// Keeps one list of stored table names for each page before Setting and loads the table that is
// picked from it. Editing a list's text only refreshes the toolbar buttons, while picking an entry
// runs CmbTableName_Click, which reads the rows into the page's grid or into the loaded log.
// FillTableNameLists rebuilds the lists from the catalogue and gives each its text back. The page
// index also selects the list, the description box and the kind of stored table, so these must
// keep the same order.
void MainFrm::connectTableNameLists() {
    MainFrmWindow& w = *window_;
    for (int i = 0; i < kListPages; ++i) {
        connect(w.CmbTableName[i], &QComboBox::activated, this,
                [this, i] { CmbTableName_Click(i); });
        connect(w.CmbTableName[i], &QComboBox::editTextChanged, this,
                [this, i] { CmbTableName_Change(i); });
    }
    connectTableStore();
}

void MainFrm::UpdateTableButtons() {
    if (!window_)
        return;
    MainFrmWindow& w = *window_;
    const int page = w.Tab1->currentIndex();
    // The page change has disabled the buttons of the Setting page.
    if (page < 0 || page >= kListPages)
        return;
    // Buttons 1 and 4 save and delete, so they need a name that can stand for a stored table.
    // Button 5 prints and goes with button 2, the export.
    const bool named = single_panel::namesStoredTable(w.CmbTableName[page]->currentText());
    w.Toolbar2Buttons[1]->setEnabled(named);
    w.Toolbar2Buttons[4]->setEnabled(named);
    w.Toolbar2Buttons[5]->setEnabled(w.Toolbar2Buttons[2]->isEnabled());
}

// Which list changed does not matter, because the buttons follow the page that is shown.
void MainFrm::CmbTableName_Change(int) {
    UpdateTableButtons();
}

// Works in three passes: remember the texts and reset the lists, add the names from the catalogue,
// give the texts back. Without a database, or when DescriptionT does not open, the lists hold the
// untitled entry alone.
void MainFrm::FillTableNameLists() {
    if (!window_)
        return;
    MainFrmWindow& w = *window_;
    QString remembered[kListPages];
    for (int i = 0; i < kListPages; ++i) {
        // Taken before clear(), which empties the edit text of an editable combo box as well.
        remembered[i] = w.CmbTableName[i]->currentText();
        // Refilling is no change of the text: only the text given back below is one.
        const QSignalBlocker quiet(w.CmbTableName[i]);
        w.CmbTableName[i]->clear();
        w.CmbTableName[i]->addItem(single_panel::kUntitled);
    }
    if (data_.Db) {
        platform::db::Error error;
        if (auto catalogue = data_.Db->openTable(QStringLiteral("DescriptionT"), &error)) {
            const auto lists = single_panel::tableNameLists(*catalogue);
            for (int i = 0; i < kListPages; ++i) {
                const QSignalBlocker quiet(w.CmbTableName[i]);
                w.CmbTableName[i]->addItems(lists[i]);
            }
        }
    }
    for (int i = 0; i < kListPages; ++i) {
        // An empty text becomes the untitled entry and loses its description. A remembered text
        // returns even when the catalogue does not list it, so a name typed but not yet saved
        // survives a refill.
        if (remembered[i].isEmpty()) {
            w.CmbTableName[i]->setEditText(single_panel::kUntitled);
            w.TextTableD[i]->clear();
        } else {
            w.CmbTableName[i]->setEditText(remembered[i]);
        }
    }
    UpdateTableButtons();
}

void MainFrm::CmbTableName_Click(int index) {
    if (!window_)
        return;
    UpdateTableButtons();
    MainFrmWindow& w = *window_;
    // The list's own page: the connect sequence resets lists of pages that are not shown.
    const int page = index;
    if (page < 0 || page >= kListPages)
        return;
    const QString text = w.CmbTableName[page]->currentText();
    if (!single_panel::namesStoredTable(text)) {
        w.TextTableD[page]->clear();
        // Only the untitled entry empties a grid, and only while no supply is connected. The
        // external program keeps its rows in either case.
        if (text == single_panel::kUntitled && !state.Connected) {
            if (page == int(Page::InternalTimedProgram)) {
                w.gridP.cutToHeader();
                w.showGrid(w.gridP, w.FGridP);
            } else if (page == int(Page::InternalPresetMemory)) {
                // The preset selectors go with the presets.
                w.gridM.cutToHeader();
                w.showGrid(w.gridM, w.FGridM);
            }
        }
        if (page == int(Page::DataLog)) {
            // Choosing "Now" redraws the chart with the live log.
            w.Option2[0]->click();
            // Loading or importing a log enables this choice again.
            w.Option2[1]->setEnabled(false);
        }
        return;
    }
    if (!data_.Db)
        return;
    platform::db::Database& db = *data_.Db;
    const QString fullName = table_store::fullTableName(page, text);
    // The description is set before the rows are read, so it changes even if the table then turns
    // out to be missing. A null description clears the box.
    if (const auto entry = table_store::catalogueEntry(db, fullName)) {
        w.TextTableD[page]->setText(entry->Description.isNull() ? QString()
                                                                : entry->Description.toString());
    }
    // A listed name without its table loads nothing: the page stays as it was.
    const auto rows = table_store::readTableRows(db, page, fullName);
    if (!rows)
        return;
    switch (page) {
    case int(Page::InternalTimedProgram):
        table_store::loadProgramRows(w.gridP, *rows);
        w.showGrid(w.gridP, w.FGridP);
        CheckProgramTable();
        break;
    case int(Page::ExternalTimedProgram):
        table_store::loadExternalRows(w.gridE, *rows, [&w](int step, bool ticked) {
            // An import can leave a box in its third state. A stored row knows only ticked or not,
            // so that state is switched off first.
            w.OutputCK[std::size_t(step)]->setTristate(false);
            w.OutputCK[std::size_t(step)]->setChecked(ticked);
        });
        w.showGrid(w.gridE, w.FGridE);
        CheckExternalTable();
        PlaceOutputChecks();
        break;
    case int(Page::InternalPresetMemory):
        if (!table_store::loadPresetRows(w.gridM, *rows))
            return;
        w.showGrid(w.gridM, w.FGridM);
        CheckPresetTable();
        break;
    default:
        if (!table_store::loadLogRows(state.LoadedLog.values, *rows))
            return;
        // Name, date, time, interval and description are taken only once the samples are accepted;
        // a refused table leaves the earlier ones in place.
        if (const auto entry = table_store::catalogueEntry(db, fullName)) {
            table_store::takeCatalogueEntry(*entry, {state.LoadedLogName, state.LoadedLogDate,
                                                     state.LoadedLogTime, state.LoadedLogInterval,
                                                     state.LoadedLogDescription});
        }
        w.Option2[1]->setEnabled(true);
        // Checking a button that is already checked changes nothing and raises no toggled signal,
        // so in that case the chart has to be redrawn from here.
        if (w.Option2[1]->isChecked())
            DrawChart();
        else
            w.Option2[1]->setChecked(true);
        break;
    }
}
