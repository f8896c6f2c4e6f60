#pragma once

#include "multi_panel/multi_frm_state.h"
#include "multi_panel/multi_host.h"
#include "supply_session/supply_session.h"

#include <QCoro/QCoroTask>

namespace platform::db {
class Recordset;
}

namespace multi_panel {

// Loads the roster into the slots: each MultiPS row k fills slot k (address, location,
// description, marks, axis ranges and labels) and its address is asked for its ratings (GMAX)
// and, when it answers, its voltage upper limit (GOVP); every address of the table is asked,
// connected or not. Then the counts, and every history starts afresh. The poll timer is off
// meanwhile and gets back the state it had. Stops touching anything once `opening` is no longer
// live.
QCoro::Task<> loadSupplyRoster(MultiHost& host, MultiFrmState& state,
                               platform::db::Recordset& roster,
                               supply_session::OpeningToken opening);

} // namespace multi_panel
