/*
 * Builds and runs the modal verdict dialog and passes the operator's choice back through a
 * reference. A caller goes through reportDialogs(), which gives the installed replacement or else
 * the exec() version; showModal then loads the verdict and blocks until the dialog closes. Verdict
 * and choice are the caller's variables, so the result is read from there and not from the return
 * value of exec().
 */
#include "calibration_wizard/frm_report.h"

#include "platform/twips_colour.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace calibration_wizard {

namespace {

constexpr std::uint32_t kPassColour = 0x8000; // dark green
constexpr std::uint32_t kFailColour = 192;    // dark red
constexpr int kVerdictPoints = 48;
constexpr int kButtonPoints = 12;

class ExecReportDialogs : public ReportDialogs {
public:
    // Form_Load must come first: it clears the previous choice and shows the current verdict
    // before the dialog appears.
    void showModal(FrmReport& dialog) override {
        dialog.Form_Load();
        dialog.exec();
    }
};

ExecReportDialogs& execReportDialogs() {
    static ExecReportDialogs shower;
    return shower;
}

// Null means the exec() version. The pointer is not owned, so a replacement must stay alive until
// it is taken out again.
ReportDialogs* installedReportDialogs = nullptr;

} // namespace

// Only references are stored, so both variables must outlive the dialog. The "PASS" set here is a
// starting text that Form_Load replaces.
FrmReport::FrmReport(const bool& reportPassed, int& reportChoice, QWidget* parent)
    : QDialog(parent), reportPassed_(reportPassed), reportChoice_(reportChoice) {
    setObjectName(QStringLiteral("FrmReport"));
    setWindowTitle(QStringLiteral("TESTED REPORT"));
    setModal(true);

    // The verdict inside a rectangle of four lines.
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("Line1"));
    box->setFrameShape(QFrame::Box);
    box->setLineWidth(2);
    Label1 = new QLabel(QStringLiteral("PASS"), box);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignCenter);
    // Tall, narrow letters: the condensed face of fonts-dejavu-extra, which the set-up installs.
    QFont verdictFont(QStringLiteral("DejaVu Sans Condensed"), kVerdictPoints, QFont::Normal);
    Label1->setFont(verdictFont);
    platform::setTextColour(Label1, platform::colourFromValue(kPassColour));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(24, 8, 24, 8);
    boxLayout->addWidget(Label1);

    const QString captions[2] = {QStringLiteral("Print"), QStringLiteral("Restart")};
    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        Command1[i] = new QPushButton(captions[i], this);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        QFont buttonFont = Command1[i]->font();
        buttonFont.setPointSize(kButtonPoints);
        Command1[i]->setFont(buttonFont);
        // Buttons in a QDialog are auto-default otherwise, and Enter could then press "Print" or
        // "Restart" unasked.
        Command1[i]->setAutoDefault(false);
        buttons->addWidget(Command1[i]);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttons);
}

FrmReport::~FrmReport() = default;

void FrmReport::Form_Load() {
    // Cleared at each showing, so closing the window without a button leaves 0 and not the choice
    // from last time.
    reportChoice_ = 0;
    if (reportPassed_) {
        Label1->setText(QStringLiteral("PASS"));
        platform::setTextColour(Label1, platform::colourFromValue(kPassColour));
    } else {
        Label1->setText(QStringLiteral("FAIL"));
        platform::setTextColour(Label1, platform::colourFromValue(kFailColour));
    }
}

void FrmReport::Command1_Click(int index) {
    // Index 0, "Print", gives 1 and index 1, "Restart", gives 2, which keeps 0 free for no choice.
    reportChoice_ = index + 1;
    done(QDialog::Accepted);
}

void FrmReport::Form_Unload(int&) {}

void FrmReport::closeEvent(QCloseEvent* event) {
    // The value is not read after the call, so Form_Unload cannot hold the dialog open.
    int cancel = 0;
    Form_Unload(cancel);
    event->accept();
    QDialog::closeEvent(event);
}

ReportDialogs& reportDialogs() {
    return installedReportDialogs ? *installedReportDialogs : execReportDialogs();
}

void setReportDialogs(ReportDialogs* replacement) {
    installedReportDialogs = replacement;
}

} // namespace calibration_wizard
