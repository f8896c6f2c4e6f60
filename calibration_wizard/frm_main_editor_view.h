#pragma once

#include <QString>

#include <array>
#include <vector>

// The controls that the EEPROM table editor reads and sets. The window's editor controls
// implement them over its widgets; a test may attach its own.
namespace calibration_wizard {

// One record of the image as the grid shows it: Add, ED1 to ED4 (empty for a Null field).
using EepromGridRow = std::array<QString, 5>;

// The editor panel PEEP: Grid1, the buttons and the single-row boxes Text1(0) to Text1(5); and
// CekEEP, which shows it.
class EepromEditorView {
public:
    virtual ~EepromEditorView() = default;
    virtual void showEditorPanel(bool shown) = 0; // PEEP shown and brought to the front, or hidden
    // CmdRead, CmdWrite, CmdClear and CmdWrite_a_R.
    virtual void setEditorButtonsEnabled(bool enabled) = 0;
    // CekEEP, the check box that shows the panel.
    virtual void setEditorCheckEnabled(bool enabled) = 0;

    // Grid1: the records in order, and the current one (0-based; -1 none). Showing the rows or
    // moving the current row runs no handler.
    virtual void showEepromRows(const std::vector<EepromGridRow>& rows) = 0;
    virtual int currentEepromRow() const = 0;
    virtual void selectEepromRow(int row) = 0;
    virtual void setEepromCell(int row, int column, const QString& text) = 0;
    virtual double eepromGridWidth() const = 0; // twips
    virtual void setEepromColumnWidth(int column, double twips) = 0;

    // The single-row boxes, 0 row number, 1-4 bytes, 5 nudge step.
    virtual QString rowBoxText(int box) const = 0;
    virtual void setRowBoxText(int box, const QString& text) = 0;
    virtual void selectRowBoxText(int box) = 0;
    virtual bool rowBoxBold(int box) const = 0;
    virtual void setRowBoxBold(int box, bool bold) = 0;
    // Gives the focus to a box, or to the single-row "Write" (CmdWrite_a_R) for kRowWriteFocus.
    virtual void focusRowBox(int box) = 0;
};

inline constexpr int kRowWriteFocus = 6;

} // namespace calibration_wizard
