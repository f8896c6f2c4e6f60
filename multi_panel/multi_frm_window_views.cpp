// The controls of the enlarged view PBS.

#include "multi_panel/multi_frm_window.h"

#include "multi_panel/millimetres.h"
#include "multi_panel/plot_box.h"

#include <QApplication>
#include <QFrame>

void MultiFrmWindow::buildEnlargedView() {
    TPS = new multi_panel::PlotBox(PBS);
    TPS->setObjectName(QStringLiteral("TPS"));
    TPS->setGeometry(multi_panel::pixelRect({10, 3, 30, 20}));
    TPS->setAutoFillBackground(true);
    QPalette palette = TPS->palette();
    palette.setColor(QPalette::Window, QColor(64, 64, 64));
    // The grid is drawn in the box's drawing colour, the system's button-text colour.
    palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ButtonText));
    TPS->setPalette(palette);
}
