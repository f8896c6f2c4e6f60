#pragma once

// Program-wide definitions of VKT. DefModule is one namespace spread over several shell headers:
// this one holds the build's constants and the multi-supply panel's hand-over to its output
// dialog; the text table's procedures are in language.h and panel_recaption.h, the conversions in
// def_module_conversions.h. The control database and its settings belong to the frame
// (control_data.h); the single supply's address and readings to its panel.

#include <QString>
#include <QtGlobal>

#include <array>

// One entry of DefModule::OutputPS: what the multi-supply panel hands its output dialog for one
// bus address, and what the dialog hands back.
struct OutputPSRec {
    bool Connected = false; // the address is in the panel's roster
    bool Selected = false;  // the operator marked it in the dialog
    QString Location;
    QString Description;
};

namespace DefModule {

// Whether the frame offers the Language submenu and applies the stored language at start-up.
// Fixed when the program is built; off in this build, so only the English texts are shown.
inline constexpr bool LanguageMenuOn = false;

// Hand-over between the multi-supply panel and its output dialog.
inline std::array<OutputPSRec, 32> OutputPS; // index = bus address
inline qint16 OutputMode = 0;                // action asked for: 12 save, 14 export, 17 print
inline bool OutputClosed = false;            // the dialog has unloaded
inline bool OutputCancelled = false;         // the dialog has not been confirmed
inline QString LogTableName;                 // log name typed in the dialog

} // namespace DefModule
