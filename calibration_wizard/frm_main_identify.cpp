// Supply identification and the model list.

#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/header_rules.h"
#include "calibration_wizard/identification.h"
#include "calibration_wizard/instruction_screens.h"

namespace calibration_wizard {

namespace {

// The three numbers are build-time macros joined by dots, so 2, 0 and 5 would give 2.0.5.
QString programVersion() {
    return QStringLiteral("%1.%2.%3")
        .arg(TRIMWELL_VERSION_MAJOR)
        .arg(TRIMWELL_VERSION_MINOR)
        .arg(TRIMWELL_VERSION_PATCH);
}

} // namespace

QString ratingCaption(const QString& ratingText) {
    return QStringLiteral("Calibration ") + ratingText +
           QStringLiteral(" (Equipment HP-34401A) V") + programVersion();
}

// Asks the supply for its rating, stores what follows from it in state, and then takes one of two
// ways. The wizard shows its identification screen and stops there; the other modes update the
// caption and spot steps and refill grids. A which of 0 fills the voltage spots, 1 the current
// spots, and 2 both.
QCoro::Task<> FrmMain::IdentifySupply(int which) {
    const supply_session::OpeningToken opening = opening_;
    const QString reply =
        co_await SupplyExchange(protocol::Request::gmax(), protocol::CallSite::CalIdentifyGmax);
    // Nothing is stored from a reply that arrives after this opening was closed. A new port choice
    // closes it, so a late answer cannot overwrite the identity of the newly chosen supply.
    if (!opening->live())
        co_return;
    const SupplyIdentity identity = identityFromGmax(reply);
    state.SupplyConnected = identity.connected;
    state.RatedVolt = identity.ratedVolt;
    state.RatedCurr = identity.ratedCurr;
    // A rating that matches no model leaves ModelIndex unchanged while RatedVolt is already new.
    // modelMatchesSupply detects that difference and refuses the walk.
    const auto model = modelIndexForVolts(state.RatedVolt);
    if (model)
        setModelIndex(*model);
    state.RatingText = ratingText(state.RatedVolt, state.RatedCurr);

    FrmMainView* v = view();
    if (state.Mode == StationMode::Wizard) {
        if (!v)
            co_return;
        const TextWidth width = [v](const QString& text, TextStyle style) {
            return v->instructionTextWidth(text, style);
        };
        v->showInstructions(
            identificationScreen(identity.replied, v->instructionPanelWidth(), width));
        if (identity.replied) {
            v->setWizardCaption(QStringLiteral("START  >"));
            // When the supply replied but has no known model, the panel keeps its earlier text.
            if (model && *model != kNoModel)
                v->setStatusPanel(2, modelStatusText(*model));
        } else {
            v->setWizardCaption(QStringLiteral("REFRESH"));
            v->setStatusPanel(2, QStringLiteral("No Connection"));
        }
        co_return;
    }

    if (v) {
        v->setWindowCaption(ratingCaption(state.RatingText));
        // The line station clears the client model and the tester at the identifications of
        // both grids (port choice, spot choice, Define). The verifications' own identifications
        // of one grid keep them, or the report that ends the current step could never pass its
        // header check.
        if (state.Mode == StationMode::Line && which == 2) {
            v->setHeaderText(kClientModelBox, QString::fromLatin1(kNoClientModel));
            v->setHeaderText(kTesterBox, QString());
        }
    }
    // Both steps are recalculated whichever grid was asked for, and with a spot count of 0 when
    // there is no view.
    const SpotSteps steps = spotSteps(state.RatedVolt, state.RatedCurr, v ? v->spotCount() : 0);
    state.VoltSpotStep = steps.volt;
    state.CurrSpotStep = steps.curr;
    if (which == 0 || which == 2)
        FillVoltageSpots();
    if (which == 1 || which == 2)
        FillCurrentSpots();
}

// The state is written first because CmbModel_Click refreshes the current limits from
// state.ModelIndex, not from the list on the screen.
void FrmMain::setModelIndex(int index) {
    state.ModelIndex = index;
    if (FrmMainView* v = view())
        v->showModelIndex(index);
    CmbModel_Click();
}

void FrmMain::CmbModel_Click() {
    showCurrentLimits();
}

void FrmMain::showCurrentLimits() {
    const CurrentLimitTexts texts = currentLimitTexts(state.ModelIndex);
    if (FrmMainView* v = view())
        v->setCurrentLimitTexts(texts.upper, texts.lower);
}

} // namespace calibration_wizard
