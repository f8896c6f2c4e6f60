// Procedures of the program tables, the data log and the table store that connection, poll and
// page switch call. Each does the least those callers need until its own part of the panel is
// built: the reads fill the grids from the supply, everything else does nothing yet.

#include "single_panel/main_frm.h"
