#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

namespace multi_panel {

inline constexpr int kSlots = 32;           // one slot per bus address 0-31
inline constexpr int kHistoryLength = 1801; // columns 0-1800 of a sample history

// Sample values with a meaning of their own; every column holds the same mark in both rows.
inline constexpr float kEndOfHistory = -2.0f; // this column and every one behind it hold no data
inline constexpr float kNoReading = -1.0f;    // the supply gave no valid reading at this tick

// The panel's record of one bus address (slot i is address i and roster row i).
struct SupplySlot {
    QString AddressID;    // "00" to "31"
    bool Connect = false; // polled: the address belongs to the roster
    QString Description;  // up to 255 characters as stored
    QString Location;     // up to 20 characters as stored
    bool Visible = false; // shown as a thumbnail
    float RatedC = 0;     // rated current, A; 0 when the supply did not answer
    float RatedV = 0;     // rated voltage, V; 0 when the supply did not answer
    // Samples[0] volts, Samples[1] amperes; column 0 is the newest sample, column j the one
    // taken j ticks earlier. A column holds a reading in both rows, kNoReading in both or
    // kEndOfHistory in both.
    std::array<std::array<float, kHistoryLength>, 2> Samples{};
    float AxisMaxV = 0; // voltage axis, V
    float AxisMinV = 0;
    float AxisMaxC = 0; // current axis, A
    float AxisMinC = 0;
    float AxisMaxW = 0; // power axis, W
    float AxisMinW = 0;
    qint32 AxisMaxT = 0; // end of the plotted time window, seconds of sample age
    qint32 AxisMinT = 0; // its start
    qint16 UVL = 0;      // voltage upper limit, whole volts; 0 when the supply did not answer

    // Empties the history without clearing the older columns: kEndOfHistory into column 0.
    void startHistoryAfresh() { Samples[0][0] = Samples[1][0] = kEndOfHistory; }
};

} // namespace multi_panel
