// Re-captioning the multi-supply panel from MStr (DefModule.ApplyLanguageMultiFrm).

#include "multi_panel/multi_frm.h"

#include "multi_panel/multi_frm_window.h"
#include "shell/language_file.h"
#include "shell/m_str.h"
#include "shell/panel_recaption.h"
#include "shell/plain_text.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <utility>

// Puts the texts of MStr on the panel's buttons, labels, grid headings and status panels while
// keeping the values shown. Most captions are simply replaced. The status panels have no separate
// store here: their value is read back from behind the colon of the present text and joined to the
// new label, so those texts must keep that form.
void MultiFrm::applyLanguage() {
    if (!window_)
        return;
    MultiFrmWindow& w = *window_;
    const MStrRecord& t = MStr;

    // Each pair gives a toolbar button number and its text; buttons whose numbers are not listed
    // keep what they have.
    const std::pair<int, QString> tips[] = {
        {2, t.Show_Digital},
        {3, t.Show_Log},
        {4, t.Show_Digital_and_Log},
        {6, t.Single_Alleyway_Display},
        {7, t.Multi_Alleyway_Display},
        {9, t.Multi_PS_Connect_Setup},
        {10, t.Log_Thumbnails_Setup},
        {12, t.Save_Log},
        {13, t.Delete_Log},
        {14, t.Save_a_file_of_xls_type},
        {15, t.Open_a_file_of_xls_type},
        {16, t.Colse_xls_file_Log},
        {17, t.Print_Log},
    };
    for (const auto& [button, tip] : tips) {
        // The doubling concerns the button text alone: "A & B" is set as "A && B" and appears as
        // "A & B".
        w.button(button)->setToolTip(shell::plainToolTip(tip));
        // An ampersand in the text would mark a shortcut letter.
        w.button(button)->setText(QString(tip).replace(QLatin1Char('&'), QStringLiteral("&&")));
    }

    w.CmdAutoScan->setText(t.AutoScan_Connect);
    w.CmdOKConnect->setText(t.Close);
    w.Check1->setText(t.Scale4_3);
    shell::setPlainText(w.Label1[1], t.Height);
    shell::setPlainText(w.Label1[2], t.Width);
    shell::setPlainText(w.Label1[4], t.SetV + QLatin1Char(':'));
    shell::setPlainText(w.Label1[5], t.SetC + QLatin1Char(':'));
    w.CmdOK->setText(t.OK);
    w.CmdCancel->setText(t.Cancel);

    // The order is that of the grid's columns. A column added to ConnectGrid needs a heading here
    // too, or the loop reads past the array.
    const QString headings[] = {t.Address, t.Location, t.Connect, t.Visible, t.Description};
    for (int c = 0; c < multi_panel::ConnectGrid::kCols; ++c)
        w.connectGrid->setText(0, c, headings[c]);

    // Each status panel keeps the value behind its ":". Panels 1 to 5 read "label : value",
    // panel 6 keeps its fixed label; the counts and the view read "label:value".
    const QString labels[] = {{}, t.Address, t.Location, t.Description, t.MaxV, t.MaxC};
    // The empty entry 0 lets the panel number serve as the index. Panel 1 holds an address, hence
    // its two digits.
    for (int panel = 1; panel <= 5; ++panel) {
        QLabel* status = w.StatusPanels[std::size_t(panel)];
        status->setText(shell::statusPanelText(labels[panel], status->text(),
                                               panel == 1 ? shell::StatusValue::TwoDigits
                                                          : shell::StatusValue::AsIs));
    }
    const std::pair<int, QString> counts[] = {{8, t.Connect}, {9, t.Visible}, {10, t.View}};
    for (const auto& [panel, label] : counts) {
        QLabel* status = w.StatusPanels[std::size_t(panel)];
        // A panel reading "View:Table" keeps "Table" and gets the new label in front.
        status->setText(label + QLatin1Char(':') + DefModule::GetKeyPart(1, status->text()));
    }
}
