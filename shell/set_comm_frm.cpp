/*
 * Builds the COM-port dialog, fills it from the run's settings and writes back a changed port. The
 * constructor only lays out the controls, so Form_Load must follow it before the dialog shows real
 * values. OK goes through the SYS record first and the port in memory second, then closes the
 * window that holds the dialog.
 */
#include "shell/set_comm_frm.h"

#include "shell/control_data.h"
#include "shell/control_database.h"

#include "platform/dialogs.h"
#include "platform/number_text.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The line settings every serial line of VKT runs with: speed, parity letter, data bits, stop
// bits.
const QString kLineSettings = QStringLiteral("9600,n,8,1");

// Bounds the port list, the check on loading and the check on OK, so the three stay in step.
constexpr int kPorts = 16;

// The box has no parent yet; the layout it is added to hands it to the group box or dialog, which
// then deletes it.
QComboBox* comboWith(const QStringList& items) {
    auto* box = new QComboBox;
    box->addItems(items);
    return box;
}

// Upper and lower case count the same, and a letter not listed, "n" included, gives "None". The
// names must match the items of CboParity, or selecting by text finds nothing.
QString parityName(QChar letter) {
    switch (letter.toLower().unicode()) {
    case u'e':
        return QStringLiteral("Even");
    case u'o':
        return QStringLiteral("Odd");
    case u'm':
        return QStringLiteral("Mark");
    case u's':
        return QStringLiteral("Space");
    default:
        return QStringLiteral("None");
    }
}

} // namespace

SetCommFrm::SetCommFrm(shell::ControlData& data, QWidget* parent) : QWidget(parent), data_(data) {
    setWindowTitle(QStringLiteral("Comm Port Setup"));

    Label1 = new QLabel(QStringLiteral("Port :"));
    QStringList ports;
    for (int port = 1; port <= kPorts; ++port)
        ports << QStringLiteral("COM%1").arg(port);
    CboPort = comboWith(ports);

    // These boxes are not editable, so setCurrentText changes the selection only when the text
    // equals an item. The values set on loading and by Default must therefore stay in these lists.
    CboSpeed = comboWith({"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200",
                          "28800", "38400", "56000", "57600", "115200", "128000", "256000"});
    CboDataBits = comboWith({"4", "5", "6", "7", "8"});
    CboParity = comboWith({"Even", "Odd", "None", "Mark", "Space"});
    CboStopBits = comboWith({"1", "1.5", "2"});
    fraConnection = new QGroupBox(QStringLiteral("Connect"));
    auto* connection = new QFormLayout(fraConnection);
    connection->addRow(QStringLiteral("Speed :"), CboSpeed);
    connection->addRow(QStringLiteral("Data bit :"), CboDataBits);
    connection->addRow(QStringLiteral("Odd/Even :"), CboParity);
    connection->addRow(QStringLiteral("Stop bit :"), CboStopBits);
    // Disabling the group disables the boxes inside it for the operator, while code can still set
    // their values.
    fraConnection->setEnabled(false);

    Frame5 = new QGroupBox(QStringLiteral("Flow control"));
    auto* flow = new QVBoxLayout(Frame5);
    const std::array<QString, 4> flowCaptions = {"No", "Xon/Xoff", "RTS", "Xon/RTS"};
    // Radio buttons exclude each other within one parent, so the flow and answer buttons need
    // separate group boxes to keep one choice each.
    for (std::size_t i = 0; i < OptFlow.size(); ++i)
        flow->addWidget(OptFlow[i] = new QRadioButton(flowCaptions[i]));
    OptFlow[0]->setChecked(true);
    Frame5->setEnabled(false);

    Frame7 = new QGroupBox(QStringLiteral("Answer"));
    auto* echo = new QVBoxLayout(Frame7);
    const std::array<QString, 2> echoCaptions = {" On", " Off"};
    for (std::size_t i = 0; i < OptEcho.size(); ++i)
        echo->addWidget(OptEcho[i] = new QRadioButton(echoCaptions[i]));
    OptEcho[0]->setChecked(true);
    Frame7->setEnabled(false);

    CmdDefault = new QPushButton(QStringLiteral("Default"));
    CmdOK = new QPushButton(QStringLiteral("OK"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(CboPort, 0, 1);
    layout->addWidget(fraConnection, 1, 0, 1, 2);
    layout->addWidget(Frame5, 2, 0);
    layout->addWidget(Frame7, 2, 1);
    layout->addWidget(CmdDefault, 3, 0);
    layout->addWidget(CmdOK, 3, 1);

    connect(CmdDefault, &QPushButton::clicked, this, &SetCommFrm::CmdDefault_Click);
    connect(CmdOK, &QPushButton::clicked, this, &SetCommFrm::CmdOK_Click);
}

void SetCommFrm::Form_Load() {
    LoadPropertySettings();
}

void SetCommFrm::LoadPropertySettings() {
    // A port outside 1-16 selects nothing.
    const int port = data_.CommPortNo;
    // Index -1 clears the selection; port 3 gives index 2.
    CboPort->setCurrentIndex(port >= 1 && port <= kPorts ? port - 1 : -1);

    // The settings text is read from its end: the speed is all but its last six characters.
    const QString& text = kLineSettings;
    // For "9600,n,8,1" n is 10: the first 4 characters give "9600", index 5 gives "n", index 7
    // gives "8" and the last gives "1". Counting from the end allows a speed of any length, but
    // parity, data bits and stop bits must be one character each.
    const qsizetype n = text.size();
    CboSpeed->setCurrentText(text.left(n - 6));
    CboParity->setCurrentText(parityName(text[n - 5]));
    CboDataBits->setCurrentText(text.mid(n - 3, 1));
    CboStopBits->setCurrentText(text.right(1));
}

// Changes the controls alone; the port in use stays as it is until OK is pressed.
void SetCommFrm::CmdDefault_Click() {
    CboPort->setCurrentIndex(0);
    CboSpeed->setCurrentText(QStringLiteral("9600"));
    CboDataBits->setCurrentText(QStringLiteral("8"));
    CboParity->setCurrentText(QStringLiteral("None"));
    CboStopBits->setCurrentText(QStringLiteral("1"));
    OptEcho[0]->setChecked(true);
    OptFlow[0]->setChecked(true);
}

void SetCommFrm::CmdOK_Click() {
    // The number behind "COM".
    const int port = static_cast<int>(platform::leadingNumber(CboPort->currentText().mid(3)));
    // An unchanged or out-of-range port skips the store, and the dialog simply closes.
    if (port >= 1 && port <= kPorts && port != data_.CommPortNo) {
        platform::db::Error error;
        // With no SYS record set open, the result counts as a missing row, not as a failure.
        const shell::StoreResult stored =
            data_.RsSys ? shell::storeSetting(*data_.RsSys, QStringLiteral("CommPort"),
                                              QString::number(port), shell::IfMissing::Skip, &error)
                        : shell::StoreResult::Missing;
        // Returning before CommPortNo is assigned keeps the port in memory equal to the stored one
        // after a failed write.
        if (stored == shell::StoreResult::Failed) {
            platform::dialogs().message(
                this, tr("The COM port could not be saved: %1").arg(error.message), windowTitle(),
                platform::Buttons::Ok, platform::Icon::Warning);
            return;
        }
        // Without a CommPort row the port holds for this run only.
        data_.CommPortNo = static_cast<qint16>(port);
    }
    closeDialog();
}

void SetCommFrm::closeDialog() {
    // As an MDI child the dialog sits inside a subwindow, and closing that removes the frame
    // around it too. Without such a parent it closes itself.
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget()))
        window->close();
    else
        close();
}
