#pragma once

#include "calibration_records/calibration_report.h"
#include "platform/printed_page_recording.h"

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

} // namespace records_test
