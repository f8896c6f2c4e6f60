#pragma once

// Texts in controls of a fixed size. The windows keep the sizes of their design, made for a
// narrower face than this platform's; a text that this face draws wider than its control is set
// smaller in the same face, down to the smallest size that still reads well. Where not even that
// size fits, the control is widened by the least that shows the whole text, away from the edge
// its text is aligned to.

#include <QLabel>
#include <QPushButton>

class QTableView;

namespace platform {

// Points: a text is not set smaller than this to fit; its control grows instead.
inline constexpr double kSmallestTextPoints = 7;
// Points: the last resort of a label that cannot grow (FittedLabel).
inline constexpr double kLastResortPoints = 4;

// The size of `font` in points, also for a font given in pixels.
double pointSizeOf(const QFont& font);

// `font` when `text` is at most `width` pixels wide in it; otherwise the largest smaller size, in
// quarter points down to `smallest`, in which it is; otherwise that smallest size. A font already
// smaller than the smallest size stays as it is.
QFont fittedFont(const QFont& font, const QString& text, int width,
                 double smallest = kSmallestTextPoints);

// The width the letters of `text` take in `font`, pixels: blanks at its end show nothing.
int letterWidth(const QFont& font, const QString& text);

// Where a control that has to be widened grows.
enum class Grow {
    AwayFromText, // a left-aligned text to the right, a right-aligned one to the left, a centred
                  // one both ways
    Leftwards,    // its right edge stays (what stands right of it stays clear)
};

// Fits the text of a control at a fixed place: a label, a line edit, a push button, a check box,
// a radio button or a group box title. Its font becomes the fitted font of `base` for the room
// its text has; where not even the smallest size fits, the control is widened by the least that
// shows the text. A control that a layout places gets that width as its minimum. The base is
// kept for the next fit, so a shorter text gets its size back. Returns the pixels the control
// was widened by.
int fitText(QWidget* control, const QFont& base, Grow grow = Grow::AwayFromText);
// The same with the base of the last fit, or the control's font when it was never fitted.
int fitText(QWidget* control, Grow grow = Grow::AwayFromText);
// fitText() for every label, button, check box and group box title inside `root` that shows a
// text (hidden ones too, as they are shown later).
void fitTexts(QWidget* root);

// fitText() for a grid whose column widths the design gives: each column's titles are set in the
// largest size, down to the smallest, in which the title fits the column, and so are its cells
// unless they hold texts the operator types (which the cell cuts, as a box scrolls); a column
// whose text does not fit even then is widened by the least that shows it. Run it again when the
// texts change.
enum class FitCells { All, None };
void fitTableTexts(QTableView* table, FitCells cells = FitCells::All);

// A label whose text changes at run time in a fixed place: it is painted in the font fitted to
// its width whenever it is drawn. fitText() widens it where the smallest readable size is too
// wide; a label that may not grow (its place enters its window's layout rules, or a layout gives
// it its width) is set smaller still, down to kLastResortPoints, rather than cut.
class FittedLabel : public QLabel {
public:
    using QLabel::QLabel;
    // The font the text is drawn in.
    QFont shownFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A push button whose caption wraps at word boundaries onto as many lines as its height holds,
// as a tall, narrow command button shows a two-word caption; a caption that does not fit even so
// is set smaller, down to kSmallestTextPoints.
class WrappingButton : public QPushButton {
public:
    explicit WrappingButton(QWidget* parent = nullptr);
    // The font the caption is drawn in, and the flags it is laid out with.
    QFont shownFont() const;
    static constexpr int kCaptionFlags = Qt::AlignCenter | Qt::TextWordWrap;
    // Where the caption is drawn.
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
