// The controls that stand beside the program grids: the cell editors, the preset selectors and
// the step output boxes.

#include "single_panel/main_frm_window.h"

#include "platform/twips_colour.h"

#include <QCheckBox>
#include <QRadioButton>

namespace {

constexpr int kSelectorLeft = 480; // twips from FGridM's left edge, inside the Select column
constexpr int kSelectorDrop = 75;  // twips below the top of the selector's row

} // namespace

void MainFrmWindow::buildGridControls() {
    TextP = new program_tables::CellEditorBox(FGridP->parentWidget());
    TextE = new program_tables::CellEditorBox(FGridE->parentWidget());
    TextM = new program_tables::CellEditorBox(FGridM->parentWidget());

    for (std::size_t k = 0; k < Option1.size(); ++k) {
        Option1[k] = new QRadioButton(FGridM->parentWidget());
        Option1[k]->resize(Option1[k]->sizeHint());
        Option1[k]->hide();
    }
    // Preset 1 is the selected one when the window opens.
    Option1[1]->setChecked(true);

    // A fresh External Timed Program switches the output on in every step: the boxes copy the
    // ticked template.
    for (QCheckBox*& box : OutputCK) {
        box = new QCheckBox(FGridE->parentWidget());
        box->resize(box->sizeHint());
        box->setChecked(true);
        box->hide();
    }
}

void MainFrmWindow::showPresetSelectors() {
    const int rowHeight = FGridM->RowHeight();
    for (int k = 1; k < int(Option1.size()); ++k) {
        const int top = FGridM->y() + rowHeight * (k - FGridM->TopRow() + 1) +
                        platform::twipsToPixelsRounded(kSelectorDrop);
        Option1[k]->move(FGridM->x() + platform::twipsToPixelsRounded(kSelectorLeft), top);
        Option1[k]->setVisible(k < gridM.rows());
        Option1[k]->raise();
    }
}
