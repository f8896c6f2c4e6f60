/*
 * Works out the spot settings of a test and writes them into a grid. The spot count and a rating
 * give a spacing, the spacing gives the list of settings, and fillSpots turns that list into data
 * rows. The chart captions are formatted separately, straight from the rating and the count.
 */
#include "calibration_records/spot_settings.h"

#include "platform/number_text.h"

namespace calibration_records {

namespace {

// The current setting the supplies' three-digit CURR field can still carry.
constexpr float kTopCurrentSetting = 9.99f;

} // namespace

int spotCount(const QString& text) {
    return platform::roundToInt32(platform::leadingNumber(text));
}

float voltSpotStep(float ratedVolt, int spots) {
    // The first spot sits at 1 V, so the spots span one gap fewer than their number: 40 V with 40
    // spots gives 39 / 39 = 1 V.
    return (ratedVolt - 1.0f) / float(spots - 1);
}

float currSpotStep(float ratedCurr, int spots) {
    return spots == 0 ? 0.0f : ratedCurr / float(spots);
}

// Every operation in single precision, each result rounded to it, as the settings are held.
std::vector<float> voltageSpotSettings(int spots, float step, float ratedVolt) {
    std::vector<float> settings;
    for (int spot = 1; spot <= spots; ++spot) {
        const float product = float(spot - 1) * step;
        const float setting = 1.0f + product;
        // Rounding in the spacing can carry the last spot just past the rating; the cap keeps it
        // at the rating.
        settings.push_back(setting > ratedVolt ? ratedVolt : setting);
    }
    return settings;
}

std::vector<float> currentSpotSettings(int spots, float step, float ratedCurr) {
    std::vector<float> settings;
    for (int spot = 1; spot <= spots; ++spot) {
        float setting = float(spot) * step;
        // The field limit is applied before the rating. At 20 A with 10 spots the step is 2 A:
        // spots 1 to 4 get 2, 4, 6 and 8, and spots 5 to 10 all get 9.99. A rating below 9.99
        // still wins in the next step.
        if (setting >= 10.0f)
            setting = kTopCurrentSetting;
        settings.push_back(setting > ratedCurr ? ratedCurr : setting);
    }
    return settings;
}

QString settingText(GridKind kind, float setting) {
    return platform::formatSingle(setting, kind == GridKind::Voltage ? QStringLiteral("0.0")
                                                                     : QStringLiteral("0.00"));
}

void fillSpots(TestGrid& grid, const std::vector<float>& settings) {
    grid.setRows(int(settings.size()) + kHeaderRows);
    for (int i = 0; i < int(settings.size()); ++i) {
        const int row = kFirstDataRow + i;
        grid.setText(row, GridColumn::Step, QString::number(i + 1));
        grid.setText(row, GridColumn::Setting, settingText(grid.kind(), settings[i]));
        // Rows that were there before keep their texts through setRows, so old readings must be
        // emptied here.
        grid.setText(row, GridColumn::Display, QString());
        grid.setText(row, GridColumn::Output, QString());
    }
}

namespace {

QString labelPattern(GridKind kind) {
    return kind == GridKind::Voltage ? QStringLiteral("0.0V") : QStringLiteral("0.00A");
}

} // namespace

QString firstSpotLabel(GridKind kind, float rating, int spots) {
    return platform::formatSingle(spots == 0 ? 0.0f : rating / float(spots), labelPattern(kind));
}

QString lastSpotLabel(GridKind kind, float rating) {
    return platform::formatSingle(rating, labelPattern(kind));
}

} // namespace calibration_records
