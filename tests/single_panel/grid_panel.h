#pragma once

// The panel fixture with the helpers of the program-grid tests: the frame shown and active (so
// that the focus moves between controls as on a desktop), clicks on grid cells, and the
// supply's own program and presets written from the supply's side of the line.

#include "panel_fixture.h"

#include "tests/support/wait_until.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>

class GridPanelTest : public PanelTest {
protected:
    void showActive() {
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }

    PanelControls w() const { return PanelControls(*panel); }

    void showPage(int page) { w().Tab1->setCurrentIndex(page); }

    void clickCell(program_tables::ProgramGridView* grid, int row, int col) {
        const QRect cell = grid->cellRect(row, col);
        const QPoint at = cell.center() - grid->viewport()->geometry().topLeft();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    }

    // A cell's rectangle on its grid's page (pixels).
    static QRect cellUnder(const program_tables::ProgramGridView* grid, int row, int col) {
        return grid->cellRect(row, col).translated(grid->pos());
    }

    // A program step and a preset as the supply keeps them.
    void storeStep(int index, const char* fields) {
        ASSERT_TRUE(line->supply(0)
                        .respond("PROP", QStringLiteral("%1%2")
                                             .arg(index, 2, 10, QLatin1Char('0'))
                                             .arg(QLatin1String(fields))
                                             .toStdString())
                        .answered);
    }
    void storePreset(int preset, const char* fields) {
        ASSERT_TRUE(line->supply(0)
                        .respond("PROM", QString::number(preset).toStdString() + fields)
                        .answered);
    }

    // The frames received since `from` that begin with the command word.
    QStringList framesOf(const QString& word, int from = 0) const {
        QStringList found;
        for (const QString& frame : frames().mid(from))
            if (frame.startsWith(word))
                found << frame;
        return found;
    }
};
