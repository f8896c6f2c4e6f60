#pragma once

#include <QString>

namespace single_panel {

// The readings of the single supply, as references to where they live (the panel's state in the
// program, plain variables in a test). Written only by the poll cycle and the connect and
// unload steps; read by the readout, the sampler and the chart.
struct SupplyReadings {
    QString& ReadVolt; // form "0.00", "-1" when the latest reading failed
    QString& ReadCurr; // form "0.000", "-1" when the latest reading failed
    QString& ReadWatt; // power text of the two readings
    bool& CcMode;      // the supply regulates in constant-current mode

    void markLost() {
        ReadVolt = QStringLiteral("-1");
        ReadCurr = QStringLiteral("-1");
    }
};

} // namespace single_panel
