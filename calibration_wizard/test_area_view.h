#pragma once

#include "calibration_wizard/frm_main_view.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

class QTableWidget;
class QWidget;

// What the test area and the records of calibration_records show on the recalibration window and
// read back from it: the places of the test panels, the charts' limit and label texts, the
// stored-test browsing and the statistics panel. The window implements it over its controls;
// FrmMain::testAreaView() gives it while the window is up (null while it closes).
namespace calibration_wizard {

// The parts of the test area that the arrangement places, shows and hides. Places are in twips.
enum class TestAreaPart {
    VoltagePanel,      // PB(0)
    CurrentPanel,      // PB(1)
    VoltageChart,      // PVV
    CurrentChart,      // PCV
    VoltageUpperLimit, // LV(0)
    VoltageLowerLimit, // LV(1)
    CurrentUpperLimit, // LC(0)
    CurrentLowerLimit, // LC(1)
    VoltageZero,       // LVA
    CurrentZero,       // LCA
    VoltageFirstSpot,  // LVT(0)
    VoltageLastSpot,   // LVT(1)
    CurrentFirstSpot,  // LCT(0)
    CurrentLastSpot,   // LCT(1)
    VoltageGrid,       // FGridV
    CurrentGrid,       // FGridC
    WizardFrame,       // Frame2
    HeaderFrame,       // Frame4
};

// A column of the statistics table: its header and width in twips.
struct StatisticsColumn {
    QString header;
    double width = 0;
};

class TestAreaView {
public:
    virtual ~TestAreaView() = default;

    // The surfaces the test area draws on: the table a test grid is shown in and the box a
    // deviation chart is painted in. The test area's own views attach to them.
    virtual QTableWidget* testGridTable(TestQuantity grid) = 0;
    virtual QWidget* chartBox(TestQuantity chart) = 0;

    // Places and visibility; shown is false for a part hidden by itself, whatever its parents.
    virtual QRectF partTwips(TestAreaPart part) const = 0;
    virtual void setPartTwips(TestAreaPart part, const QRectF& twips) = 0;
    virtual bool partShown(TestAreaPart part) const = 0;
    virtual void setPartShown(TestAreaPart part, bool shown) = 0;
    // The window's outer size in twips.
    virtual QSizeF outerTwips() const = 0;

    // The charts' limit boxes (0 upper, 1 lower): their texts, fitted to the box when written.
    virtual QString limitText(TestQuantity chart, int box) const = 0;
    virtual void setLimitText(TestQuantity chart, int box, const QString& text) = 0;
    virtual void selectLimitText(TestQuantity chart, int box) = 0;
    // A spot or zero label's caption; a spot label sizes itself to it, keeping its left and top.
    virtual void setSpotLabel(TestAreaPart label, const QString& caption) = 0;
    // The height of a line of text in the zero label's font, in twips.
    virtual double zeroLabelTextHeight(TestQuantity chart) const = 0;
    // The focus to the window's own focus holder (Picture1), away from the test area.
    virtual void focusAwayFromTestArea() = 0;

    // Stored-test browsing: the serial list Cmb_SNs, the print button and what browsing locks.
    virtual void showStoredSerials(const QStringList& serials) = 0; // none chosen, edit empty
    virtual QString storedSerialText() const = 0;
    // The text shown is the chosen entry's (not one typed or changed since).
    virtual bool storedSerialChosen() const = 0;
    virtual void setPrintUsable(bool usable) = 0;
    // While browsing, the serial list shows and the wizard, the header and the spot count are
    // locked.
    virtual void showBrowsing(bool browsing) = 0;
    virtual QStringList spotCountTexts() const = 0; // CmbSpots' entries

    // The statistics panel Frame3.
    virtual bool statisticsChecked() const = 0; // CekReport
    virtual void showStatisticsPanel(bool shown) = 0;
    virtual void raiseStatisticsPanel() = 0;
    // The filter list Cmb3(list) refilled, its first entry chosen when there is one; the chosen
    // entry's text, empty for the first ("all") or none.
    virtual void showStatisticsFilter(int list, const QStringList& entries) = 0;
    virtual QString statisticsFilter(int list) const = 0;
    virtual QString dateText(int box) const = 0; // TxtDate(box)
    virtual void setDateText(int box, const QString& text) = 0;
    virtual void selectDateText(int box) = 0;
    // Enter in a date box: to the second box, from there to the "OK" button.
    virtual void focusAfterDate(int box) = 0;
    // The statistics table FGrid3 filled (texts centred and fitted) and its summary line.
    virtual void showStatistics(const std::vector<StatisticsColumn>& columns,
                                const std::vector<QStringList>& rows, const QString& summary) = 0;
    // The table shown as it is (after a refused query).
    virtual void revealStatisticsTable() = 0;
};

} // namespace calibration_wizard
