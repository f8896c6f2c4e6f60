#pragma once

#include "multi_panel/output_grid.h"

#include <QDialog>
#include <QIcon>

#include <array>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The output dialog: chooses which connected supplies a group-log action covers and, to save,
// names the log. A modeless tool window of the frame, so it stays in front of it while the
// multi-supply window stays usable. It is built from what the panel hands it when it loads (the
// mode and the per-address entries) and hands its choice back by signals: `confirmed` at OK,
// then `unloaded` when it unloads (it is destroyed then), after OK or a close alike.
class OutPutFrm : public QDialog {
    Q_OBJECT
public:
    OutPutFrm(QWidget* frame, int mode, const std::array<multi_panel::OutputPSRec, 32>& handOver);

    // A click on the grid's current cell.
    void FGrid_Click();
    void CmdOK_Click();

    const multi_panel::OutputGrid& grid() const { return *model_; }
    // Makes (row, col) the grid's current cell, as a click on it does, and raises the click.
    void clickCell(int row, int col);

signals:
    // OK with a valid choice; `unloaded` follows at once.
    void confirmed(const multi_panel::OutputChoice& choice);
    // Form_Unload: the dialog is closing, after OK or without it.
    void unloaded();

public slots:
    // Escape and the close button unload the dialog as closing it does.
    void reject() override;

protected:
    // Form_Unload.
    void closeEvent(QCloseEvent* event) override;
    // Form_Deactivate: the dialog comes to the front again.
    void changeEvent(QEvent* event) override;

private:
    // Builds the dialog for `mode` from the hand-over (runs once, from the constructor).
    void Form_Load(const std::array<multi_panel::OutputPSRec, 32>& handOver);
    void showGrid();

    QFrame* Picture1 = nullptr; // the name panel, shown in mode 12 only
    QLabel* Label1 = nullptr;
    QLineEdit* TextTableName = nullptr;
    QTableWidget* FGrid = nullptr;
    QPushButton* CmdOK = nullptr;
    std::array<QIcon, 2> Image1; // the window's icon in modes 12 and 14

    int mode_ = 0;
    std::unique_ptr<multi_panel::OutputGrid> model_;
    int row_ = -1; // the current cell, 1-based data row
    int col_ = -1;
};
