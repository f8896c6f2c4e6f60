#pragma once

// Re-captioning the panels from MStr. Each panel puts the texts on its own controls
// (shell::Panel::applyLanguage); these procedures reach the open panel through the frame.

#include <QString>

namespace DefModule {

// Re-caption the single-supply panel (MainFrm) / the multi-supply panel (MultiFrm). Do nothing
// when that panel is not open.
void ApplyLanguageMainFrm();
void ApplyLanguageMultiFrm();

} // namespace DefModule

namespace shell {

// A status-bar panel's text: the label, " : " and the value.
QString statusPanelOf(const QString& label, const QString& value);

enum class StatusValue { AsIs, TwoDigits };

// A status-bar panel's new text: the new label, " : ", and the value the panel showed (the
// trimmed text after the first ":" or "=" of its present text; empty without one). The address
// panel writes its value with at least two digits ("7" gives "07"); an empty value stays empty.
QString statusPanelText(const QString& label, const QString& presentText,
                        StatusValue value = StatusValue::AsIs);

} // namespace shell
