/*
 * Probes the data rows of the grid one at a time, each request being awaited before the next row
 * is asked, and writes the result straight into the shared grid. After each wait the opening token
 * is checked before grid or host is used again.
 */
#include "multi_panel/connect_scan.h"

namespace multi_panel {

QCoro::Task<> scanConnectGrid(MultiHost& host, std::shared_ptr<ConnectGrid> grid,
                              supply_session::OpeningToken opening) {
    host.setBusyPointer(true);
    for (int r = 1; r < grid->rows(); ++r) {
        const QString reply =
            co_await host.MultiFutComm(grid->text(r, ConnectGrid::Address),
                                       protocol::Request::gmax(), protocol::CallSite::ScanGmax);
        if (!opening->live())
            co_return;
        if (reply.mid(7, 2) == QLatin1String("OK")) {
            grid->setText(r, ConnectGrid::Connect, ConnectGrid::kMark);
        } else {
            grid->setText(r, ConnectGrid::Connect, QString());
            grid->setText(r, ConnectGrid::Visible, QString());
        }
    }
    host.PaintConnectGrid();
    host.setBusyPointer(false);
}

} // namespace multi_panel
