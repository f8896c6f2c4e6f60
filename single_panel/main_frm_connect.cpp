// Connection and session: the window's side of single_panel::Connection (ConnectionView), which
// holds the procedures that choose an address, identify the supply there and enter and leave
// remote mode.

#include "single_panel/main_frm.h"
#include "single_panel/main_frm_window.h"

#include "platform/database.h"
#include "platform/twips_colour.h"
#include "shell/control_data.h"
#include "shell/m_str.h"
#include "single_panel/connect_rules.h"
#include "single_panel/identity_fields.h"
#include "single_panel/set_point_rules.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using single_panel::OpeningToken;

// The opening token is read at the moment of the call and handed on, so the sequence stays bound
// to the opening it was started in even if opening_ changes while it waits.
QCoro::Task<> MainFrm::CmbAddr_Click() {
    return connection_.CmbAddr_Click(opening_);
}

// With the window closed there is no list to read, and the caller gets an empty text.
QString MainFrm::addressListText() const {
    return window_ ? window_->CmbAddr->currentText() : QString();
}

QString MainFrm::supplyAddress() const {
    return state.SupplyAddress;
}

void MainFrm::setSupplyAddress(const QString& address) {
    state.SupplyAddress = address;
}

// No roster table and no row for the address both give nullopt, so the caller cannot tell them
// apart. The fields are read from the row findFirst has just moved to, so no other move on
// RsMultiPS may come between the search and the two reads.
std::optional<single_panel::RosterEntry> MainFrm::rosterEntry(const QString& address) {
    if (!data_.RsMultiPS || !data_.RsMultiPS->findFirst(QStringLiteral("AddressID"), address))
        return std::nullopt;
    return single_panel::RosterEntry{
        platform::db::textOf(data_.RsMultiPS->value(single_panel::kDescriptionField)),
        platform::db::textOf(data_.RsMultiPS->value(single_panel::kLocationField))};
}

void MainFrm::switchSampler(bool on) {
    if (on) {
        // The schedule is renewed before the timer starts, so a sampler switched on again counts
        // from now and not from its earlier run. Switching off leaves the schedule alone.
        TimerPVC.restartSchedule();
        TimerPVC.switchOn();
    } else {
        TimerPVC.switchOff();
    }
}

void MainFrm::showIdentity(const QString& description, const QString& location) {
    if (!window_)
        return;
    window_->TextEngineryD->setText(description);
    window_->TextLocation->setText(location);
}

void MainFrm::setRemoteShown(bool shown) {
    if (!window_)
        return;
    window_->LcdRemote->setVisible(shown);
    window_->ImageConent->setVisible(shown);
}

void MainFrm::setUvlBoxText(const QString& text) {
    if (window_)
        window_->TextUVL->setText(text);
}

void MainFrm::setSetValueBoxesEnabled(bool enabled) {
    if (!window_)
        return;
    for (QLineEdit* box : window_->TextSetVC)
        box->setEnabled(enabled);
}

void MainFrm::showSetValueBoxes(const QString& volt, const QString& curr, bool inRange) {
    if (!window_)
        return;
    window_->TextSetVC[0]->setText(volt);
    window_->TextSetVC[1]->setText(curr);
    // One verdict colours both boxes: a single value out of range marks voltage and current alike.
    const QColor colour = platform::colourFromValue(inRange ? single_panel::kValidBoxColour
                                                            : single_panel::kInvalidBoxColour);
    for (QLineEdit* box : window_->TextSetVC)
        platform::setTextColour(box, colour);
}

void MainFrm::setAxisBoxesEnabled(bool enabled) {
    if (!window_)
        return;
    for (QComboBox* box : window_->axisBoxes())
        box->setEnabled(enabled);
}

void MainFrm::setPowerOnChoice(std::optional<bool> on) {
    if (!window_)
        return;
    const auto& options = window_->OptOutput;
    if (on) {
        // Element 0 stands for on and element 1 for off; checking one clears the other through
        // auto-exclusion.
        options[*on ? 0 : 1]->setChecked(true);
        return;
    }
    // Neither: the two are exclusive only while one of them is chosen.
    for (QRadioButton* option : options)
        option->setAutoExclusive(false);
    // Qt ignores setChecked(false) on the checked button of an exclusive group, so exclusion has
    // to be off for both before this loop and comes back only after it.
    for (QRadioButton* option : options)
        option->setChecked(false);
    for (QRadioButton* option : options)
        option->setAutoExclusive(true);
}

void MainFrm::resetTableNameBoxes() {
    if (!window_)
        return;
    for (int i = 0; i < int(window_->CmbTableName.size()); ++i) {
        // A box already at entry 0 is passed over, and its click procedure does not run.
        if (window_ && window_->CmbTableName[i]->currentIndex() != 0) {
            window_->CmbTableName[i]->setCurrentIndex(0);
            // Setting the index from code does not emit QComboBox::activated, so the procedure for
            // a picked entry is called directly, after the index has changed.
            CmbTableName_Click(i);
        }
    }
}

void MainFrm::showStatusPanels(std::initializer_list<single_panel::StatusPanel> panels) {
    if (!window_)
        return;
    // The texts are built from the state as it is now, so callers update the state first.
    const auto texts = single_panel::statusPanelsOf(state, state.SupplyAddress, MStr);
    // Panel values count from 1 and the texts from 0: panel 1 takes texts[0].
    for (const single_panel::StatusPanel panel : panels)
        window_->statusPanel(panel)->setText(texts[std::size_t(panel) - 1]);
}

void MainFrm::showAxisTexts() {
    if (!window_)
        return;
    MainFrmWindow& w = *window_;
    const single_panel::AxisTexts t = single_panel::axisTextsOf(state);
    for (int i = 0; i < 3; ++i) {
        w.PLabV[i]->setText(t.PLabV[i]);
        w.PLabC[i]->setText(t.PLabC[i]);
        w.PLabW[i]->setText(t.PLabW[i]);
        w.PLabT[i]->setText(t.PLabT[i]);
    }
    // The order must match axisBoxes(), since texts and boxes are paired by index alone: 0 is
    // CmbVMin, 7 is CmbTLen.
    const QString boxTexts[8] = {t.CmbVMin, t.CmbVMax, t.CmbCMin, t.CmbCMax,
                                 t.CmbWMin, t.CmbWMax, t.CmbTMin, t.CmbTLen};
    const auto boxes = w.axisBoxes();
    for (int k = 0; k < 8; ++k) {
        // Writing the text is no choice of the operator: the boxes' own handlers do not run.
        const QSignalBlocker quiet(boxes[k]);
        // setEditText changes only the text shown, so a range that is not among the box's entries
        // can appear and the current index stays as it was.
        boxes[k]->setEditText(boxTexts[k]);
    }
}
