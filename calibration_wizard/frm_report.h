#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace calibration_wizard {

// FrmReport, the PASS/FAIL dialog that closes a finished run in station modes 0-2. It shows the
// verdict Module1.ReportPassed and hands the operator's choice back through
// Module1.ReportChoice (0 none, 1 "Print", 2 "Restart"); both live in FrmMain's state and the
// dialog holds references to them.
class FrmReport : public QDialog {
    Q_OBJECT
public:
    FrmReport(const bool& reportPassed, int& reportChoice, QWidget* parent = nullptr);
    ~FrmReport() override;

    QLabel* Label1 = nullptr;               // the verdict, "PASS" or "FAIL"
    std::array<QPushButton*, 2> Command1{}; // "Print", "Restart"

    // At every showing: the choice back to 0 and the verdict shown.
    void Form_Load();
    // A button: the choice Index + 1, then the dialog closes.
    void Command1_Click(int index);
    // The close box: the dialog always closes and the choice keeps what loading set.
    void Form_Unload(int& cancel);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    const bool& reportPassed_;
    int& reportChoice_;
};

// Shows FrmReport modally: the caller waits until it is closed. Tests install a script that
// loads the real dialog and presses its buttons, as platform::Dialogs does for message boxes.
class ReportDialogs {
public:
    virtual ~ReportDialogs() = default;
    // Runs Form_Load, then waits until a button or the close box closes the dialog.
    virtual void showModal(FrmReport& dialog) = 0;
};

// The dialog shower every window uses: exec() unless a test installed another one.
ReportDialogs& reportDialogs();
void setReportDialogs(ReportDialogs* replacement); // nullptr restores exec(); caller owns it

} // namespace calibration_wizard
