/*
 * Routes a re-captioning request through the frame to whichever panel object is open, and builds
 * status-bar texts that carry the old value over to a new label.
 */
#include "shell/panel_recaption.h"

#include "shell/language_file.h"
#include "shell/mdi_frm.h"

#include "platform/number_text.h"

namespace DefModule {

void ApplyLanguageMainFrm() {
    MDIFrm* frame = MDIFrm::instance();
    // A panel object outlives its window, so a non-null pointer alone does not prove there are
    // widgets to caption.
    if (shell::Panel* panel = frame ? frame->singlePanel() : nullptr; panel && panel->isOpen())
        panel->applyLanguage();
}

void ApplyLanguageMultiFrm() {
    MDIFrm* frame = MDIFrm::instance();
    if (shell::Panel* panel = frame ? frame->multiPanel() : nullptr; panel && panel->isOpen())
        panel->applyLanguage();
}

} // namespace DefModule

namespace shell {

QString statusPanelOf(const QString& label, const QString& value) {
    return label + QStringLiteral(" : ") + value;
}

QString statusPanelText(const QString& label, const QString& presentText, StatusValue value) {
    QString shown = DefModule::GetKeyPart(1, presentText);
    double number = 0;
    // Text that does not parse as a number is kept unchanged.
    if (value == StatusValue::TwoDigits && platform::parseNumber(shown, &number))
        shown = platform::formatNumber(number, QStringLiteral("00"));
    return statusPanelOf(label, shown);
}

} // namespace shell
