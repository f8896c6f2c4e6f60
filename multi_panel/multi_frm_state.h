#pragma once

#include "multi_panel/supply_slot.h"

#include <QtGlobal>

#include <array>

// The form-level variables of the multi-supply window. They start at zero, empty or false when
// the panel is first opened in a run and are kept from one opening to the next; the load step
// sets the ones it names.
struct MultiFrmState {
    std::array<multi_panel::SupplySlot, multi_panel::kSlots> Supply;
    qint16 SelectedChannel = 0;  // the selected address, 0-31
    qint16 ConnectedCount = 0;   // slots whose Connect is set
    qint16 VisibleCount = 0;     // slots whose Visible is set
    qint32 SamplingInterval = 0; // s: the poll period and the time step of every history
    qint16 DisplayMode = 0;      // thumbnails: 0 readout only, 1 plot only, 2 readout and plot
    float GapX = 0;              // gaps between thumbnails, mm
    float GapY = 0;
    // Scratch of the thumbnail matrix layout.
    qint16 LayoutCol = 0;
    qint16 LayoutRow = 0;
    qint16 GridColumns = 0;
    qint16 GridRows = 0;
};
