#pragma once

#include "shell/m_str.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

// The output dialog OutPutFrm without widgets: its captions by mode, the grid of connected
// addresses with their marks, when OK is enabled, and what OK hands back to the panel.
namespace multi_panel {

// One entry of OutputPS: what the panel hands its output dialog for one bus address, and what
// the dialog hands back.
struct OutputPSRec {
    bool Connected = false; // the address is in the panel's roster
    bool Selected = false;  // the operator marked it in the dialog
    QString Location;
    QString Description;
};

// The actions the dialog is opened for: the index of the Toolbar1 button that asked for it.
inline constexpr int kSaveLogMode = 12;
inline constexpr int kExportMode = 14;
inline constexpr int kPrintMode = 17;

struct OutputCaptions {
    QString windowTitle;    // "Save Log", "Save xls", or the design caption "Print Data Log"
    QString okCaption;      // MStr.Save or MStr.Print1
    int icon = -1;          // Image1(0) in mode 12, Image1(1) in mode 14; -1 the design icon
    bool namePanel = false; // Picture1 with the log name, in mode 12 only
    QString nameLabel;      // MStr.Tabel_Name & ":"
};
OutputCaptions outputCaptions(int mode, const MStrRecord& t);

// The grid FGrid: row 0 the headings, then one row per connected address in address order:
// the address ("00"), its location, "Y", the mark (empty at first) and its description.
class OutputGrid {
public:
    enum Column { Address = 0, Location = 1, Connect = 2, Mark = 3, Description = 4 };
    static constexpr int kCols = 5;

    OutputGrid(int mode, const std::array<OutputPSRec, 32>& handOver, const MStrRecord& t);

    int rows() const { return int(cells_.size()); } // headings included
    QString text(int row, int col) const;

    // A click on the current cell: in the mark column a data row's mark flips between "Y" and
    // empty; elsewhere nothing changes.
    void click(int row, int col);
    // OK is enabled exactly when a data row holds the mark.
    bool okEnabled() const;

    // The address of a data row (its column 0), -1 when it is none.
    int addressOf(int row) const;

private:
    std::vector<QStringList> cells_;
};

// What OK hands back: the marks of all 32 addresses and, in mode 12, the log name as typed.
struct OutputChoice {
    std::array<bool, 32> selected{}; // index = bus address
    std::optional<QString> logName;  // mode 12 only
};

// OK pressed. In mode 12 an empty name keeps the dialog open (nothing; the name box is to get
// the focus); otherwise the choice: true for the marked rows' addresses, false for all others,
// and in mode 12 the name exactly as typed. A choice means the dialog unloads.
std::optional<OutputChoice> confirmOutput(const OutputGrid& grid, int mode, const QString& name);

// What the panel and its output dialog hand each other, kept by the panel for the run: the
// selections and the name of one dialog stay for the next.
struct OutputHandOverState {
    std::array<OutputPSRec, 32> OutputPS; // index = bus address
    qint16 OutputMode = 0;                // action asked for: 12 save, 14 export, 17 print
    bool OutputClosed = false;            // the dialog has unloaded
    bool OutputCancelled = false;         // the dialog has not been confirmed
    QString LogTableName;                 // log name typed in the dialog

    // The dialog's OK: the choice rewrites every Selected, a name replaces LogTableName, and
    // the dialog counts as confirmed.
    void take(const OutputChoice& choice);
    // The marks as the actions read them.
    std::array<bool, 32> selected() const;
};

} // namespace multi_panel
