#pragma once

#include "multi_panel/connect_grid.h"
#include "multi_panel/multi_host.h"
#include "supply_session/supply_session.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace multi_panel {

// Finds out which addresses of the connect set-up grid answer: GMAX to the address of each data
// row; "OK" at characters 8 and 9 sets the row's connect mark, anything else clears its connect
// and visible marks (an answering row keeps its visible mark as it was). Then the grid is
// repainted. Nothing is stored. The grid is shared so that a closed window cannot take it away
// while an exchange waits; rows are looked at again after every exchange.
QCoro::Task<> scanConnectGrid(MultiHost& host, std::shared_ptr<ConnectGrid> grid,
                              supply_session::OpeningToken opening);

} // namespace multi_panel
