// Re-captioning the single-supply panel from MStr (DefModule.ApplyLanguageMainFrm).

#include "single_panel/main_frm.h"
#include "single_panel/main_frm_window.h"

#include "shell/m_str.h"
#include "shell/panel_recaption.h"
#include "shell/plain_text.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// Puts the texts of MStr on the panel's controls, and can be called again while the window is
// open. Plain captions are overwritten, but status panels also carry a value, so their present
// text is passed through statusPanelText, which renews the label and keeps the value. Some
// captions depend on the current page, the sampling option or whether a program is listed. Grid
// headings go into row 0 of the cell data first, and a grid without rows is skipped.
void setHeaders(program_tables::ProgramGrid& grid, const QStringList& headers) {
    if (grid.rows() < 1)
        return;
    for (int c = 0; c < headers.size(); ++c)
        grid.setText(0, c, headers[c]);
}

void setCaption(QLabel* label, const QString& text) {
    // A label keeps its old size when its text changes, so a longer translation would be cut off
    // without the adjustSize that follows.
    shell::setPlainText(label, text);
    label->adjustSize();
}

} // namespace

void MainFrm::applyLanguage() {
    if (!window_)
        return;
    MainFrmWindow& w = *window_;
    const MStrRecord& t = MStr;

    // The empty first entry makes the index equal to the button's number, so tips[1] belongs to
    // Toolbar2Buttons[1]. The labels array further down is padded for the same reason.
    const QString tips[6] = {{},
                             t.Save_To_PS,
                             t.Save_a_file_of_xls_type,
                             t.Open_a_file_of_xls_type,
                             t.Delete_for_data_of_VKT,
                             t.Print1};
    for (int i = 1; i <= 5; ++i)
        w.Toolbar2Buttons[i]->setToolTip(shell::plainToolTip(tips[i]));
    const QString tabs[5] = {t.Internal_Timed_Program, t.External_Timed_Program,
                             t.Internal_Preset_Memory, t.Data_Log, t.Setting};
    for (int i = 0; i < 5; ++i)
        w.Tab1->setTabText(i, tabs[i]);

    setHeaders(w.gridP, {t.Step, t.Voltage, t.Current, t.Minute, t.Second});
    setHeaders(w.gridE, {t.Step, t.Voltage, t.Current, t.Minute, t.Second, t.Output_On});
    setHeaders(w.gridM, {t.Select, t.Preset, t.Voltage, t.Current});
    // setHeaders changes only the cell data; the views show the new headings once showGrid has
    // passed them on.
    w.showGrid(w.gridP, w.FGridP);
    w.showGrid(w.gridE, w.FGridE);
    w.showGrid(w.gridM, w.FGridM);

    const QString colon = QStringLiteral(" :");
    setCaption(w.Label2[0], t.Address + colon);
    setCaption(w.Label2[1], t.Running_Cycle + colon);
    setCaption(w.Label2[2], t.Description + colon);
    // Two labels are shared between pages: on the data log page they name the log, on the others
    // the table, so they depend on the page that is current now.
    const bool logPage = currentPage() == single_panel::Page::DataLog;
    setCaption(w.Label2[3], (logPage ? t.Log_Name : t.Tabel_Name) + QLatin1Char(':'));
    setCaption(w.Label2[4], (logPage ? t.Log_Description : t.Tabel_Description) + QLatin1Char(':'));
    setCaption(w.Label2[7], t.Location + colon);
    setCaption(w.Label2[8], t.Output_Terminal_Status + colon);
    setCaption(w.Label2[14], t.Voltage + colon);
    setCaption(w.Label2[15], t.Current + colon);

    w.CmdCT->setText(t.Clear_Table);
    w.CmdDefault->setText(t.Default);
    w.CmdOK->setText(t.OK);
    w.CmdRS->setText(t.Read_Fro_PS);
    w.CmdRunStop->setText(t.Run);
    w.CmdSS->setText(t.Save_To_PS);

    const QString labels[6] = {{}, t.Address, t.Location, t.Description, t.MaxV, t.MaxC};
    for (int panel = 1; panel <= 5; ++panel) {
        QLabel* status = w.StatusPanels[panel];
        // The panel's old text goes in along with the new label, because the value shown there is
        // taken from it and not from state. Panel 1, the address, is the only one formatted with
        // two digits.
        status->setText(shell::statusPanelText(labels[panel], status->text(),
                                               panel == 1 ? shell::StatusValue::TwoDigits
                                                          : shell::StatusValue::AsIs));
    }
    QLabel* sampling = w.statusPanel(single_panel::StatusPanel::Sampling);
    sampling->setText(shell::statusPanelText(
        w.Option2[0]->isChecked() ? t.Now_Sampling : t.Log_Sampling, sampling->text()));
    // A connected supply's program is listed: the limit keeps its value.
    QLabel* limit = w.statusPanel(single_panel::StatusPanel::Limit);
    // Row 0 is the headings, so a count of 1 means an empty table and gives the text for no
    // connection, while 2 or more means that at least one step is listed.
    limit->setText(w.gridP.rows() > 1 ? shell::statusPanelText(t.UVL, limit->text())
                                      : t.No_Connection);
    showCaption();
    setCaption(w.Label2[5], t.Data_Log_Sampling_Time + colon);
    setCaption(w.Label2[6], t.UVL_Setting + colon);
}
