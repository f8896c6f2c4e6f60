#pragma once

// How the roster load turns a MultiPS row and the supply's replies into a slot: pure rules,
// no database and no window.

#include "multi_panel/supply_slot.h"

#include <QString>
#include <QVariant>

#include <array>
#include <optional>

namespace platform::db {
class Recordset;
}

namespace multi_panel {

// One MultiPS row as read. A field that is Null or holds no value of its type is nullopt: the
// steps that need it are skipped and the slot keeps what it had.
struct RosterRow {
    QString AddressID;   // formatted "00": "7" reads "07"; a text that is no number as it is
    QString Location;    // Null reads empty
    QString Description; // Null reads empty
    std::optional<bool> Connect;
    std::optional<bool> Visible;
    std::optional<float> MaxV, MinV, MaxC, MinC; // V, A
    std::optional<qint16> MaxW, MinW;            // W
    std::optional<qint32> MaxT, MinT;            // seconds of sample age
};

// The current row of a MultiPS recordset.
RosterRow readRosterRow(const platform::db::Recordset& roster);

// Address, location, description and the two marks of the row into the slot.
void applyRosterIdentity(const RosterRow& row, SupplySlot& slot);
// The row's axis ranges into the slot.
void applyRosterAxes(const RosterRow& row, SupplySlot& slot);

// The reply of the roster's GMAX: 5 characters or fewer (no supply) set the rated values and
// the limit to 0 and give false; a longer reply sets each rated value that forms a number,
// keeps the other, and gives true: the voltage upper limit is asked next.
bool applyRosterGmax(const QString& reply, SupplySlot& slot);
// The voltage upper limit in whole volts from a GOVP reply: its leading number over 10, halves
// to even ("405" gives 40, "415" 42); 0 when the reply does not begin with a number.
qint16 uvlFromGovp(const QString& reply);

// The texts of one thumbnail's axis labels, element k of each being LabV(3i + k) and so on:
// 0 the minimum, 1 the middle of the range, 2 the maximum, each followed by its unit. A label
// whose fields are missing is nullopt and keeps its text.
struct AxisLabels {
    using Texts = std::array<std::optional<QString>, 3>;
    Texts LabV, LabC, LabW, LabT;
};
AxisLabels axisLabels(const RosterRow& row);

} // namespace multi_panel
