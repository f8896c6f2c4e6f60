#pragma once

#include "calibration_records/spot_rows.h"
#include "platform/printed_page.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <stdexcept>

// The printed one-page calibration report: header block, the spot table in four sub-tables, the
// two accuracy charts, legend and foot line. Every part is a function of the page, the geometry
// and plain inputs, so that printer, PDF file and tests draw the same page.
namespace calibration_records {

// The product's texts on the report.
namespace report_text {
inline const QString kTitle = QStringLiteral("CALIBRATION REPORT");
inline const QString kProduct = QStringLiteral("200 W  Switching Mode Programmable Power Supply");
inline const QString kInput = QStringLiteral("Input : 230V 50Hz");
inline const QString kDocumentNumber = QStringLiteral("5151-3240-0000");
inline const QString kFormCode = QStringLiteral("QRWK41-B");
} // namespace report_text

// The form code's right edge, the same on every printer, mm.
inline constexpr float kFormCodeRight = 193.2f;

// A fault that ends a report where it stands (a missing grid row, a cell that is not a number).
struct ReportError : std::runtime_error {
    explicit ReportError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// What a report prints: the header boxes and texts, the verdict, the spot count and both grids.
struct ReportInputs {
    QString clientModel{};   // TxtH(0)
    QString serial{};        // TxtH(4)
    QString ambientText{};   // whole degrees, kept from TxtH(2)
    QString equipmentText{}; // kept from TxtH(1)
    QString testerText{};    // kept from TxtH(3)
    bool passed = false;
    QString spotsText{}; // CmbSpots
    QString dateText{};  // today in the short date form
    SpotRows voltage{};  // FGridV data rows
    SpotRows current{};  // FGridC data rows
    int modelIndex = -1; // CmbModel: 0 20 V / 10 A, 1 40 V / 5 A, 2 60 V / 3.3 A, -1 none
    float ratedVolt = 0; // V
};

// The page geometry, in millimetres, that the report sets and the charts reuse with their own
// meanings (the table's top edge is plotBaseY and its bottom edge plotTopY; a chart's top edge is
// plotTopY and its bottom edge plotBaseY).
struct ReportGeometry {
    float pageLeft = 0;
    float pageRight = 0;
    float plotWidth = 0;
    float plotHeight = 0;
    float plotTopY = 0;
    float plotBaseY = 0;
    float printGap = 0;           // height of a table row band
    int rowsPerBlock = 0;         // row bands of a sub-table: 2 title bands and the spot rows
    int printColsPerQuantity = 0; // table columns of voltage and of current
    float printColWidth = 0;      // the base column width w
    std::array<float, 19> tableColumnX{}; // the column lines X0 to X18
    int printRow = 0;                     // row band being printed
    // Charts: the data ranges mapped onto the frame.
    float dataXMin = 0; // spot numbers
    float dataXMax = 0;
    float dataYMin = 0; // deviations, V or A
    float dataYMax = 0;
};

// The table geometry for a printable width and the spot-count text.
ReportGeometry reportGeometry(double printableWidth, const QString& spotsText);
// X0 to X18 from pageLeft and printColWidth.
std::array<float, 19> tableColumns(const ReportGeometry& g);

// Header block and the empty ruled table with its titles; sets tableColumnX.
void printReportHeader(platform::PrintedPage& page, ReportGeometry& g, const ReportInputs& in);
// The spot rows into the table; red Display and Output cells bold.
void printReportTables(platform::PrintedPage& page, ReportGeometry& g, const ReportInputs& in);
// Legend and foot line below the current chart.
void printReportLegend(platform::PrintedPage& page, const ReportGeometry& g);

// The parts of a report in their order; the print command lets window events run between them.
enum class ReportPart { Header, Tables, VoltageChart, CurrentChart, Legend };
inline constexpr ReportPart kReportParts[] = {ReportPart::Header, ReportPart::Tables,
                                              ReportPart::VoltageChart, ReportPart::CurrentChart,
                                              ReportPart::Legend};
void printReportPart(platform::PrintedPage& page, ReportGeometry& g, const ReportInputs& in,
                     ReportPart part);
// A whole report on the page, without ending the document: portrait, geometry, every part.
void printCalibrationReport(platform::PrintedPage& page, const ReportInputs& in);

// The checks before printing. A refusal gives its message and, when the focus moves, the header
// box TxtH(index) to move it to.
struct PrintRefusal {
    QString message;
    std::optional<int> focusBox;
};
// Header boxes TxtH(0) to TxtH(4) and the spot-count text; blanks count as filled.
std::optional<PrintRefusal> checkReportHeader(const std::array<QString, 5>& headerBoxes,
                                              const QString& spotsText);
// The serial number read from the supply, needed in every mode but 0.
std::optional<PrintRefusal> checkReportSerial(int mode, const QString& serialNumber);

// What a report's printout is named after: "Calibration Report" and the serial number.
QString reportPrintoutName(const QString& serial);

} // namespace calibration_records
