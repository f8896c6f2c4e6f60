// The test header fields TxtH(0) to TxtH(4).

#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/frm_main_window.h"
#include "calibration_wizard/header_rules.h"
#include "platform/dialogs.h"

#include <QLineEdit>

namespace calibration_wizard {

void FrmMain::TxtH_Change(int index) {
    FrmMainView* v = view();
    if (!v)
        return;
    const QString text = v->headerText(index);
    switch (index) {
    case kEquipmentBox:
        state.EquipmentText = text;
        break;
    case kAmbientBox: {
        state.AmbientText = ambientWholeDegrees(text);
        // Writing the box runs this handler once more, which then changes nothing.
        if (text != state.AmbientText)
            v->setHeaderText(kAmbientBox, state.AmbientText);
        break;
    }
    case kTesterBox:
        state.TesterText = text;
        break;
    case kSerialBox:
        state.TypedSerial = text;
        break;
    default:
        break; // the client model is read from its box where it is needed
    }
}

void FrmMain::TxtH_GotFocus(int index) {
    if (FrmMainWindow* w = window(); w && index >= 0 && index < kHeaderBoxes)
        w->TxtH[index]->selectAll();
}

void FrmMain::TxtH_LostFocus(int index) {
    FrmMainView* v = view();
    if (!v)
        return;
    if (index == kClientModelBox)
        state.ClientModel = v->headerText(kClientModelBox);
    else if (index == kSerialBox) {
        // A failed lookup is shown and the program goes on.
        if (const std::optional<QString> error = LookupClientModel())
            platform::dialogs().message(window(), *error, QStringLiteral("Trimwell"));
    }
}

} // namespace calibration_wizard
