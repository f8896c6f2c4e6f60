#pragma once

// Texts in controls of a fixed size. The axis labels keep the sizes of the window's design
// whatever the system font is; a text wider than its label is drawn in a smaller size of the
// label's own font instead of being cut off.

#include <QLabel>

namespace multi_panel {

// A label that draws its plain text in its font, made smaller where the text would not fit
// its width otherwise.
class FittedLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// An axis label of `sizeMm`: plain text in `colour`, aligned as given and centred vertically.
FittedLabel* makeAxisLabel(QWidget* parent, const QString& name, const QColor& colour,
                           Qt::Alignment alignment, const QSizeF& sizeMm);

// `font`, or a smaller size of it in which `text` is at most `width` pixels wide (never below
// 4 points).
QFont fittedFont(const QFont& font, const QString& text, int width);

// Makes the control's font smaller until what it shows (its size hint) fits its width.
void shrinkFontToFit(QWidget* control);

} // namespace multi_panel
