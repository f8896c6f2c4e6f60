/*
 * Supplies report tests with known inputs and with ways to read back what was printed. A test
 * prints the data of fortySpotReport on a recording page, picks operations out with texts or
 * findText, and compares their places with sizes worked out by recordedWidth. For a printed file,
 * popplerOutput runs a command-line tool and reportTableLines picks the spot rows out of its text.
 */
#include "report_fixture.h"

#include "platform/number_text.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace records_test {

using calibration_records::kVerdictGreen;
using calibration_records::ReportInputs;
using calibration_records::SpotRow;
using platform::PageOperation;

namespace {
constexpr double kMmPerPoint = 25.4 / 72.0;
}

ReportInputs fortySpotReport() {
    ReportInputs in{.clientModel = QStringLiteral("CM-7"),
                    .serial = QStringLiteral("SN-0042"),
                    .ambientText = QStringLiteral("25"),
                    .equipmentText = QStringLiteral("HP-34401A 6.5DMM SN:US51827304"),
                    .testerText = QStringLiteral("K512-031"),
                    .passed = true,
                    .spotsText = QStringLiteral("40"),
                    .dateText = QStringLiteral("5/17/2024"),
                    .modelIndex = 0,
                    .ratedVolt = 20};
    for (int k = 1; k <= 40; ++k) {
        // 39 equal steps lead from 1 V to 20 V; std::min keeps float rounding from lifting the
        // last spot above 20.
        const float volt = std::min(1 + float(k - 1) * (19.0f / 39.0f), 20.0f);
        const float curr = k == 40 ? 9.99f : float(k) * 0.25f;
        // Readings are built on the setting as shown, not on the raw value: spot 2 is 1.487, shown
        // as 1.5, so its Display is 1.52 and its Output 1.53.
        const double v = platform::leadingNumber(platform::formatSingle(volt, u"0.0"_qs));
        const double c = platform::leadingNumber(platform::formatSingle(curr, u"0.00"_qs));
        in.voltage.push_back({.step = QString::number(k),
                              .setting = platform::formatSingle(volt, u"0.0"_qs),
                              .display = platform::formatNumber(v + 0.02, u"0.00"_qs),
                              .output = platform::formatNumber(v + 0.03, u"0.00"_qs),
                              .displayColour = kVerdictGreen,
                              .outputColour = kVerdictGreen});
        in.current.push_back({.step = QString::number(k),
                              .setting = platform::formatSingle(curr, u"0.00"_qs),
                              .display = platform::formatNumber(c + 0.002, u"0.000"_qs),
                              .output = platform::formatNumber(c + 0.003, u"0.000"_qs),
                              .displayColour = kVerdictGreen,
                              .outputColour = kVerdictGreen});
    }
    return in;
}

double recordedWidth(const QString& text, double points) {
    // Two characters at 8 points give 0.5 * 8 * 0.3528 * 2 = 2.82 mm.
    return 0.5 * points * kMmPerPoint * double(text.size());
}

double recordedHeight(double points) {
    return 1.2 * points * kMmPerPoint;
}

std::vector<const PageOperation*> texts(const platform::RecordingPage& page) {
    // These point at the page's own operations, so use them before the page is cleared or printed
    // on again.
    std::vector<const PageOperation*> found;
    for (const PageOperation& op : page.operations()) {
        if (op.kind == PageOperation::Kind::Text)
            found.push_back(&op);
    }
    return found;
}

const PageOperation* findText(const platform::RecordingPage& page, const QString& text) {
    for (const PageOperation* op : texts(page)) {
        if (op->text == text)
            return op;
    }
    ADD_FAILURE() << "no text \"" << text.toStdString() << "\" on the page";
    // A blank operation stands in for the missing text, so callers can dereference the result
    // without a null check while the test goes on as failed.
    static const PageOperation kNone{};
    return &kNone;
}

QString popplerOutput(const QString& tool, const QStringList& arguments) {
    const QString path = QStandardPaths::findExecutable(tool);
    if (path.isEmpty()) {
        ADD_FAILURE() << tool.toStdString() << " is not installed (package poppler-utils)";
        return {};
    }
    QProcess process;
    process.start(path, arguments);
    process.waitForFinished(int(QDeadlineTimer(30000).remainingTime()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList reportTableLines(const QString& layout) {
    QStringList rows;
    for (const QString& line : layout.split(u'\n')) {
        const QStringList cells = line.split(u' ', Qt::SkipEmptyParts);
        // A spot row has four sub-tables of four cells and starts with the next number due; titles
        // and other lines fail one of the two conditions.
        if (cells.size() == 16 && cells[0] == QString::number(rows.size() + 1))
            rows << cells.join(u' ');
    }
    return rows;
}

} // namespace records_test
