// The identity fields: location and description of the supply at the chosen address.

#include "single_panel/main_frm.h"
#include "single_panel/main_frm_window.h"

#include "platform/dialogs.h"
#include "shell/control_data.h"
#include "shell/m_str.h"
#include "shell/panel_recaption.h"
#include "single_panel/connect_rules.h"
#include "single_panel/identity_fields.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

// Stores the location or description on each key release in its box, under the address currently
// chosen in CmbAddr. Both handlers go through writeIdentityField, which writes to the database
// first and then brings the box, state and the status panel in line with the text that was
// actually stored. Without an open database and record set, or when nothing was written, all three
// stay as they are.
void MainFrm::TextLocation_KeyUp() {
    if (window_)
        writeIdentityField(window_->TextLocation, single_panel::kLocationField);
}

void MainFrm::TextEngineryD_KeyUp() {
    if (window_)
        writeIdentityField(window_->TextEngineryD, single_panel::kDescriptionField);
}

void MainFrm::writeIdentityField(QLineEdit* box, const QString& field) {
    if (!data_.Db || !data_.RsMultiPS)
        return;
    const auto written = single_panel::writeIdentityField(
        *data_.Db, *data_.RsMultiPS, window_->CmbAddr->currentText(), field, box->text());
    if (!written)
        return;
    // Rewriting the box moves the cursor to the end, which would disturb typing in the middle of
    // the text, so it happens only when the stored text differs from the typed one.
    if (box->text() != written->stored)
        box->setText(written->stored);
    if (written->cut)
        box->setCursorPosition(int(box->text().size()));
    const bool location = field == single_panel::kLocationField;
    (location ? state.SupplyLocation : state.SupplyDescription) = written->stored;
    using single_panel::StatusPanel;
    window_->statusPanel(location ? StatusPanel::Location : StatusPanel::Description)
        ->setText(
            shell::statusPanelOf(location ? MStr.Location : MStr.Description, written->stored));
    platform::tellSharingFailure(window_, written->shared);
}
