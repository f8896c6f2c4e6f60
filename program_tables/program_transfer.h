#pragma once

#include "program_tables/program_grid.h"
#include "protocol/call_sites.h"
#include "protocol/command_frame.h"
#include "protocol/program_records.h"
#include "protocol/result.h"

#include <QString>

#include <vector>

namespace program_tables {

// Moving the supply's own programs between the grids and the supply, without the line: the
// commands a transfer sends, planned from the grid's cells before the first one goes out, and the
// grid filled from the replies of GETP and GETM.

// One command of a plan with the call site that gives its awaited count, time-out and tries.
struct PlannedExchange {
    protocol::CallSite site;
    protocol::Request request;
};

struct TransferPlan {
    std::vector<PlannedExchange> exchanges; // in sending order; empty when refused
    // Why nothing may be sent: a row whose cells do not fit the supply's fields, named by its
    // step or preset number. Empty when the plan can be sent.
    QString error;
    int errorRow = 0; // the grid row refused, 0 when none
    bool ok() const { return error.isEmpty(); }
};

// The step record of a data row of FGridP or FGridE: volts and amperes from the normalised
// numbers of their cells, minutes and seconds from the plain numbers, each rounded to its field's
// units (halves away from zero) and refused outside its range.
protocol::Result<protocol::ProgramStepRecord> stepRecordOf(const ProgramGrid& grid, int row);
// The preset record of a data row of FGridM, read the same way.
protocol::Result<protocol::PresetRecord> presetRecordOf(const ProgramGrid& grid, int row);

// "Save To PS" on page 0: PROP for every data row, step indexes 00 to 19.
TransferPlan planProgramSave(const ProgramGrid& grid);
// The upload before RUNP: PROP for rows 1 up to and including the first row whose minute and
// second are both 0 (the end of the program for the supply), or every row when there is none.
TransferPlan planProgramUpload(const ProgramGrid& grid);
// "Save To PS" on page 2: PROM for every preset row, presets 1 to 9.
TransferPlan planPresetSave(const ProgramGrid& grid);
// Running preset k: PROM for that preset, then RUNM k.
TransferPlan planPresetRun(const ProgramGrid& grid, int preset);

// ReadProgramFromPS with the reply of one GETP try: when the reply is accepted (exactly 223
// characters, "OK" at 221) the grid is cut to its header and given the 20 steps; otherwise it
// keeps what it had. Returns whether the reply was accepted.
bool fillProgramFromReply(ProgramGrid& grid, const QString& reply);
// ReadPresetsFromPS with the reply of one GETM try ("OK" at 64, any length): the 9 presets.
bool fillPresetsFromReply(ProgramGrid& grid, const QString& reply);

// "Clear Table": every data row's values become "00.0", "0.00" and, in a timed program, "00",
// "00"; the step and preset numbers stay.
void clearTable(ProgramGrid& grid);
// ResetExternalProgram: FGridE gets 20 empty steps (1 to 20, "00.0", "0.00", "00", "00").
void resetExternalProgram(ProgramGrid& grid);

} // namespace program_tables
