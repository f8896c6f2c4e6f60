#pragma once

#include <QString>

#include <optional>

// What a GMAX reply tells the recalibration program about the supply on its port.
namespace calibration_wizard {

inline constexpr int kNoModel = -1; // model index of a supply that is none of the three

struct SupplyIdentity {
    bool replied = false;    // any reply arrived (the mode-3 screens depend on this alone)
    bool connected = false;  // "OK" at 8-9 with digit ratings
    float ratedVolt = 30.0f; // V; 30 without a usable reply
    float ratedCurr = 3.0f;  // A; 3 without a usable reply
};

// Reads the reply with the protocol's one GMAX rule. A reply with "OK" in place whose rating
// characters are not digits counts as a reply without "OK".
SupplyIdentity identityFromGmax(const QString& reply);

// The model index the rated voltage selects by its whole part: 20 -> 0, 40 -> 1, 60 -> 2, any
// other value above 0 -> kNoModel; nullopt (the selection stays) at 0 V or below.
std::optional<int> modelIndexForVolts(float ratedVolt);

// "20V/10A": both numbers in their shortest decimal form.
QString ratingText(float ratedVolt, float ratedCurr);
// The window caption of modes 0-2 for a rating text: "Calibration 20V/10A (Equipment
// HP-34401A) V" and the program's version.
QString ratingCaption(const QString& ratingText);

// The mode-3 status text of a model index ("20V/10A", "40V/5A", "60V/3.3A"); empty for others.
QString modelStatusText(int modelIndex);

// The current chart's limit boxes LC(0) and LC(1) for a model index: 0.1 A for the 10 A model,
// 0.05 A for every other index, none included.
struct CurrentLimitTexts {
    QString upper, lower;
};
CurrentLimitTexts currentLimitTexts(int modelIndex);

// Spacing of the test spots for a spot count: volts (rated - 1) / (spots - 1), amperes
// rated / spots, or 0 for 0 spots; one spot (which the spot list never offers) gives no voltage
// spacing, 0, instead of a division by zero.
struct SpotSteps {
    float volt = 0; // V
    float curr = 0; // A
};
SpotSteps spotSteps(float ratedVolt, float ratedCurr, int spots);

} // namespace calibration_wizard
