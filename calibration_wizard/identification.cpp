/*
 * Turns a GMAX reply into rated volts and amperes, and derives from them the texts and test-spot
 * spacing of the wizard. The rated voltage leads to a model index through one constant table, and
 * that index then picks the status text and the current limits. Nothing here keeps state between
 * calls.
 */
#include "calibration_wizard/identification.h"

#include "platform/number_text.h"
#include "protocol/replies.h"

#include <array>
#include <cmath>

namespace calibration_wizard {

namespace {

struct Model {
    int wholeVolts;
    const char* statusText;
};
// A row's position is the model index. currentLimitTexts tests for index 0 by number, so
// reordering the rows would also move the 0.1 A limits to another model.
constexpr std::array<Model, 3> kModels = {{{20, "20V/10A"}, {40, "40V/5A"}, {60, "60V/3.3A"}}};

} // namespace

SupplyIdentity identityFromGmax(const QString& reply) {
    SupplyIdentity identity;
    identity.replied = !reply.isEmpty();
    // The string view below points into this array, so it must stay a named local while the reply
    // is parsed.
    const QByteArray bytes = reply.toLatin1();
    const auto gmax = protocol::parseGmax(std::string_view(bytes.constData(), bytes.size()));
    // Both ratings are needed; with one missing, both keep their defaults. 200 and 1000 give 20 V
    // and 10 A.
    if (gmax && gmax->ratedVoltsTimes10 && gmax->ratedAmpsTimes100) {
        identity.connected = true;
        identity.ratedVolt = static_cast<float>(*gmax->ratedVoltsTimes10) / 10.0f;
        identity.ratedCurr = static_cast<float>(*gmax->ratedAmpsTimes100) / 100.0f;
    }
    return identity;
}

std::optional<int> modelIndexForVolts(float ratedVolt) {
    // Written as a negation so that NaN also ends here; a test for <= 0 would let it through.
    if (!(ratedVolt > 0))
        return std::nullopt;
    // 20.5 becomes 20 and matches index 0, while 19.9 becomes 19 and matches no row.
    const double whole = std::floor(static_cast<double>(ratedVolt));
    for (std::size_t i = 0; i < kModels.size(); ++i) {
        if (whole == kModels[i].wholeVolts)
            return static_cast<int>(i);
    }
    return kNoModel;
}

QString ratingText(float ratedVolt, float ratedCurr) {
    return platform::shortestText(ratedVolt) + QStringLiteral("V/") +
           platform::shortestText(ratedCurr) + QStringLiteral("A");
}

QString modelStatusText(int modelIndex) {
    if (modelIndex < 0 || modelIndex >= static_cast<int>(kModels.size()))
        return {};
    return QString::fromLatin1(kModels[static_cast<std::size_t>(modelIndex)].statusText);
}

CurrentLimitTexts currentLimitTexts(int modelIndex) {
    if (modelIndex == 0)
        return {QStringLiteral("0.1A"), QStringLiteral("-0.1A")};
    return {QStringLiteral("0.05A"), QStringLiteral("-0.05A")};
}

SpotSteps spotSteps(float ratedVolt, float ratedCurr, int spots) {
    SpotSteps steps;
    // 20 V, 10 A and 5 spots give 19 / 4 = 4.75 V and 10 / 5 = 2 A.
    if (spots != 1)
        steps.volt = (ratedVolt - 1.0f) / static_cast<float>(spots - 1);
    if (spots != 0)
        steps.curr = ratedCurr / static_cast<float>(spots);
    return steps;
}

} // namespace calibration_wizard
