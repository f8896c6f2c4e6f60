#pragma once

#include "calibration_records/calibration_report.h"
#include "platform/printed_page_recording.h"

#include <QStringList>

#include <vector>

namespace records_test {

// A finished 40-spot test of a 20 V / 10 A supply: every Display 0.02 above its Setting and
// every Output 0.01 above its Display, all judged green.
calibration_records::ReportInputs fortySpotReport();

// The recording page's width of a text at a font size: half the size a character.
double recordedWidth(const QString& text, double points);
double recordedHeight(double points);

// The texts of a recorded page in drawing order.
std::vector<const platform::PageOperation*> texts(const platform::RecordingPage& page);
// The first text operation with exactly this text; fails the test when there is none.
const platform::PageOperation* findText(const platform::RecordingPage& page, const QString& text);

// The standard output of a poppler tool; fails the test when the tool is not installed.
QString popplerOutput(const QString& tool, const QStringList& arguments);
// The spot table of a report's page as "pdftotext -layout" lays it out: its lines in order, each
// with spot k and spot k + 20 of voltage and then of current, cells joined by one blank.
QStringList reportTableLines(const QString& layout);

} // namespace records_test
