#pragma once

// Program-wide definitions of VKT. DefModule is one namespace spread over several shell headers:
// this one holds the build's constants; the text table's procedures are in language.h and
// panel_recaption.h, the conversions in def_module_conversions.h. The control database and its
// settings belong to the frame (control_data.h), the single supply's address and readings to its
// panel, the multi-supply panel's hand-over to its output dialog to that panel.

namespace DefModule {

// Whether the frame offers the Language submenu and applies the stored language at start-up.
// Fixed when the program is built; off in this build, so only the English texts are shown.
inline constexpr bool LanguageMenuOn = false;

} // namespace DefModule
