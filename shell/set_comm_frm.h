#pragma once

// The COM-port dialog: the operator chooses the port of the supplies' serial line. Only the port
// is stored (the run's CommPortNo and the SYS row CommPort); the line settings it shows are
// fixed and shown greyed.

#include <QWidget>

namespace shell {
struct ControlData;
}

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class SetCommFrm : public QWidget {
    Q_OBJECT
public:
    // data: the run's settings, whose CommPortNo the dialog shows and changes.
    explicit SetCommFrm(shell::ControlData& data, QWidget* parent = nullptr);

    void Form_Load();
    // Shows the stored port and the fixed line settings.
    void LoadPropertySettings();
    // Shows the default settings; stores nothing.
    void CmdDefault_Click();
    // Stores the chosen port and closes the dialog. When the SYS row cannot be written the dialog
    // says so and stays open, and the port in use does not change.
    void CmdOK_Click();

    QLabel* Label1;
    QComboBox* CboPort;       // "COM1" to "COM16": item k is port k + 1
    QGroupBox* fraConnection; // "Connect", greyed
    QComboBox* CboSpeed;
    QComboBox* CboDataBits;
    QComboBox* CboParity;
    QComboBox* CboStopBits;
    QGroupBox* Frame5; // "Flow control", greyed
    std::array<QRadioButton*, 4> OptFlow;
    QGroupBox* Frame7; // "Answer", greyed
    std::array<QRadioButton*, 2> OptEcho;
    QPushButton* CmdDefault;
    QPushButton* CmdOK;

private:
    void closeDialog();

    shell::ControlData& data_;
};
