#pragma once

#include "multi_panel/multi_frm_state.h"
#include "multi_panel/multi_host.h"
#include "supply_session/supply_session.h"

#include <QCoro/QCoroTask>

namespace multi_panel {

// One poll pass (TimerGETD's tick): every connected address in ascending order has its history
// shifted and is asked for its measured output (GETD); the reading, or kNoReading in both rows,
// goes into column 0. Then the view is redrawn and the timer gets the interval for the next
// tick from the period and this pass's duration on the platform's monotonic clock. When the
// panel closes during an exchange the pass stops there: that reply is not decoded, nothing is
// redrawn and the interval is left as it is.
QCoro::Task<> pollPass(MultiHost& host, MultiFrmState& state, supply_session::OpeningToken opening);

} // namespace multi_panel
