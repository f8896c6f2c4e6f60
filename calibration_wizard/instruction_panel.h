#pragma once

#include "calibration_wizard/instruction_screens.h"

#include <QFont>
#include <QWidget>

#include <vector>

namespace calibration_wizard {

// The instruction panel PC: shows a list of lines, each at its position in twips and in its
// style, in the panel's font. Widths are measured in the same font, so the list's positions and
// what is drawn agree.
class InstructionPanel : public QWidget {
    Q_OBJECT
public:
    explicit InstructionPanel(QWidget* parent = nullptr);

    // Clears the panel and shows these lines.
    void showLines(std::vector<PanelLine> lines);
    const std::vector<PanelLine>& lines() const { return lines_; }
    // Width of a text in twips in the panel's font with a style.
    double textWidth(const QString& text, TextStyle style) const;
    QFont fontFor(TextStyle style) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<PanelLine> lines_;
};

} // namespace calibration_wizard
