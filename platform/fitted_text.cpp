/*
 * Fits texts to the width of their controls by lowering the font size in quarter points, and
 * widens the control or column when the smallest size is still too wide. Plain controls go through
 * fitText(), which resets the font to its base, asks placeOf() for the room, and takes the size
 * from fittedFont(). Tables use the same search, but hand the fonts to the model, one size per
 * column. The base font is kept as a property on the widget, so a repeated fit starts from the
 * full size and not from an already reduced one. FittedLabel and WrappingButton instead work out
 * their font at each paint from an unchanged font().
 */
#include "platform/fitted_text.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QStylePainter>
#include <QTableView>
#include <QToolButton>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kPointStep = 0.25;
// A line edit keeps these pixels between its contents rectangle and its text on either side,
// and one after the text for its cursor.
constexpr int kLineEditMargin = 2;
constexpr int kLineEditCursor = 1;
// Both fitText() and baseFontOf() use this key, so a widget has one base whichever of them touched
// it first.
constexpr const char* kBaseFontProperty = "platform.fittedBaseFont";

// Leading blanks stay, as they push the letters along. A text of blanks alone becomes empty and so
// measures zero.
QString withoutTrailingBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

double advance(const QFont& font, const QString& text) {
    return QFontMetricsF(font).horizontalAdvance(withoutTrailingBlanks(text));
}

// The text a control shows, the width of the room it has for it and the side the text keeps to.
struct TextPlace {
    QString text;
    int room = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    int extra = 0; // pixels the control needs beside the letters within the room (a cursor)
};

// The result depends on the control's current font and geometry, so fitText() puts the base font
// back before asking.
TextPlace placeOf(const QWidget* control) {
    QStyle* style = control->style();
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        QRect area = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                    -label->margin(), -label->margin());
        int indent = label->indent();
        // A negative indent means that QLabel chooses it: half an x when there is a frame,
        // otherwise none. Centred text is not indented, so only left and right alignment lose room
        // below.
        if (indent < 0 && label->frameWidth() > 0)
            indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
        const Qt::Alignment h = label->alignment() & Qt::AlignHorizontal_Mask;
        if (indent > 0 && (h & (Qt::AlignLeft | Qt::AlignRight)))
            area.setWidth(area.width() - indent);
        return {label->text(), area.width(), h};
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        opt.lineWidth =
            edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
        const QRect area = style->subElementRect(QStyle::SE_LineEditContents, &opt, edit)
                               .marginsRemoved(edit->textMargins());
        // A contents width of 100 gives a room of 96. The cursor pixel is passed separately and
        // fitText() takes it off, leaving 95 for the letters.
        return {edit->text(), area.width() - 2 * kLineEditMargin,
                edit->alignment() & Qt::AlignHorizontal_Mask, kLineEditCursor};
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(control)) {
        QStyleOptionGroupBox opt;
        opt.initFrom(box);
        opt.text = box->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label =
            style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
        // The title's left offset is kept free on the right as well: a title starting at 8 in a
        // box 120 wide has 104 pixels.
        return {box->title(), box->width() - 2 * std::max(0, label.left()), Qt::AlignLeft};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        // The indicator takes part of the width here, so the style is asked for the contents
        // beside it.
        if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
            const auto element = qobject_cast<const QCheckBox*>(button)
                                     ? QStyle::SE_CheckBoxContents
                                     : QStyle::SE_RadioButtonContents;
            return {button->text(), style->subElementRect(element, &opt, button).width(),
                    Qt::AlignLeft};
        }
        return {button->text(),
                style->subElementRect(QStyle::SE_PushButtonContents, &opt, button).width(),
                Qt::AlignHCenter};
    }
    // Other controls yield an empty text and no room. fitText() then leaves them in the base font
    // and widens nothing.
    return {};
}

// dynamic_cast is needed because neither class declares Q_OBJECT, which qobject_cast requires.
bool paintsFitted(const QWidget* control) {
    return dynamic_cast<const FittedLabel*>(control) ||
           dynamic_cast<const WrappingButton*>(control);
}

// Widens a control by `pixels`, away from the side its text keeps to. A control that a layout
// places gets the width as its minimum instead.
void widen(QWidget* control, int pixels, Qt::Alignment alignment, Grow grow) {
    // A layout would overrule a geometry set by hand the next time it runs, whereas it respects a
    // minimum width.
    const QWidget* parent = control->parentWidget();
    if (parent && parent->layout()) {
        control->setMinimumWidth(control->width() + pixels);
        return;
    }
    // Grow::Leftwards takes precedence over the alignment. For centred text an odd amount is split
    // without losing a pixel: 5 becomes 2 on the left and 3 on the right.
    QRect r = control->geometry();
    if (grow == Grow::Leftwards || (alignment & Qt::AlignRight))
        r.setLeft(r.left() - pixels);
    else if (alignment & Qt::AlignHCenter)
        r.adjust(-pixels / 2, 0, pixels - pixels / 2, 0);
    else
        r.setRight(r.right() + pixels);
    control->setGeometry(r);
}

} // namespace

double pointSizeOf(const QFont& font) {
    // pointSizeF() is -1 for a font set in pixels; QFontInfo then gives the size of the font
    // actually used.
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    return QFontInfo(font).pointSizeF();
}

int letterWidth(const QFont& font, const QString& text) {
    // Rounded up, so that a control given this width holds the last fraction of a pixel too: 40.2
    // becomes 41.
    return int(std::ceil(advance(font, text)));
}

QFont fittedFont(const QFont& font, const QString& text, int width, double smallest) {
    const double wide = advance(font, text);
    // The font is returned untouched when it fits, which lets fitTableTexts() compare it with the
    // base to see whether anything changed.
    if (wide <= width)
        return font;
    const double original = pointSizeOf(font);
    // This also guarantees that the lower bound of the clamp below does not exceed its upper
    // bound.
    if (original <= smallest)
        return font;
    QFont fitted = font;
    // Widths grow about in proportion to the size: start a point above that, then step down to
    // the first size that fits.
    double points =
        width > 0 ? std::clamp(std::floor((original * width / wide + 1) / kPointStep) * kPointStep,
                               smallest, original)
                  : smallest;
    for (;; points -= kPointStep) {
        // The last step lands exactly on the smallest size, which is returned even if the text is
        // still too wide. Callers that must show everything measure again.
        points = std::max(points, smallest);
        fitted.setPointSizeF(points);
        if (points <= smallest || advance(fitted, text) <= width)
            return fitted;
    }
}

int fitText(QWidget* control, const QFont& base, Grow grow) {
    control->setProperty(kBaseFontProperty, base);
    // The room first: with the base font a shorter text gets its full size back.
    control->setFont(base);
    const TextPlace place = placeOf(control);
    const int room = place.room - place.extra;
    const QFont fitted = fittedFont(base, place.text, room);
    // These two shrink from font() themselves when painting. A reduced font stored here would
    // become their new starting point, and a shorter text could not grow back.
    if (!paintsFitted(control))
        control->setFont(fitted);
    // The room is a whole number, so rounding up cannot turn a text that fitted into one that does
    // not. Something is missing only when fittedFont() ran out of sizes.
    const int missing = letterWidth(fitted, place.text) - room;
    if (missing <= 0)
        return 0;
    widen(control, missing, place.alignment, grow);
    return missing;
}

int fitText(QWidget* control, Grow grow) {
    // After an earlier fit, font() may hold the reduced size, so the stored base comes first.
    const QVariant base = control->property(kBaseFontProperty);
    return fitText(control, base.isValid() ? base.value<QFont>() : control->font(), grow);
}

void fitTexts(QWidget* root) {
    // The search covers all levels below the root, but not the root itself. Line edits are left
    // out and need their own fitText() call.
    for (QWidget* control : root->findChildren<QWidget*>()) {
        // A tool button shows a picture; its text is its tooltip's stand-in.
        const bool fits =
            qobject_cast<QLabel*>(control) ||
            (qobject_cast<QAbstractButton*>(control) && !qobject_cast<QToolButton*>(control)) ||
            qobject_cast<QGroupBox*>(control);
        if (fits && !placeOf(control).text.trimmed().isEmpty())
            fitText(control);
    }
}

namespace {

// The first call records the current font as the base; later calls return that record, even if the
// widget's font has changed since.
QFont baseFontOf(QWidget* widget) {
    const QVariant base = widget->property(kBaseFontProperty);
    if (base.isValid())
        return base.value<QFont>();
    widget->setProperty(kBaseFontProperty, widget->font());
    return widget->font();
}

} // namespace

void fitTableTexts(QTableView* table, FitCells cells) {
    QAbstractItemModel* model = table->model();
    if (!model)
        return;
    QHeaderView* header = table->horizontalHeader();
    QStyle* style = table->style();
    // A cell's text keeps a margin on either side and the grid line; a title its margins.
    const int cellMargin =
        2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1) +
        (table->showGrid() ? 1 : 0);
    const int titleMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QFont cellBase = baseFontOf(table);
    const QFont titleBase = baseFontOf(header);
    for (int column = 0; column < model->columnCount(); ++column) {
        // A hidden column reports a width of zero, which would force its texts to the smallest
        // size.
        if (table->isColumnHidden(column))
            continue;
        const int room = table->columnWidth(column);
        // Every cell of the column in one size: the largest its widest text allows.
        QFont cellFont = cellBase;
        // With FitCells::None neither row loop runs: the cells keep their fonts, and only the
        // title counts towards the width.
        const int rows = cells == FitCells::All ? model->rowCount() : 0;
        for (int row = 0; row < rows; ++row) {
            const QString text = model->index(row, column).data(Qt::DisplayRole).toString();
            // Each text is fitted from the base and not from the size found so far, so the order
            // of the rows does not matter.
            const QFont fitted = fittedFont(cellBase, text, room - cellMargin);
            if (pointSizeOf(fitted) < pointSizeOf(cellFont))
                cellFont = fitted;
        }
        // Measured in a second pass, because the column's common size is known only after every
        // row has been looked at.
        int needed = 0;
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            // The invalid variant takes back the font of an earlier fit once the texts fit in the
            // base again. This relies on the model keeping Qt::FontRole and returning it to the
            // view.
            model->setData(index, cellFont == cellBase ? QVariant() : QVariant(cellFont),
                           Qt::FontRole);
            needed = std::max(needed, letterWidth(cellFont, text) + cellMargin);
        }
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        const QFont titleFont = fittedFont(titleBase, title, room - titleMargin);
        model->setHeaderData(column, Qt::Horizontal,
                             titleFont == titleBase ? QVariant() : QVariant(titleFont),
                             Qt::FontRole);
        // The title of a hidden header still gets its font, but does not widen the column.
        if (!header->isHidden() && !title.trimmed().isEmpty())
            needed = std::max(needed, letterWidth(titleFont, title) + titleMargin);
        // Columns only grow here; one widened for a long text keeps that width when its texts get
        // shorter.
        if (needed > room)
            table->setColumnWidth(column, needed);
    }
}

QFont FittedLabel::shownFont() const {
    // Must stay the rectangle that paintEvent() draws into, or the text would be measured for a
    // different room.
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    return fittedFont(font(), text(), room.width(), kLastResortPoints);
}

void FittedLabel::paintEvent(QPaintEvent*) {
    // QLabel's own painting is not called, so only the text is drawn, without a frame or picture.
    QPainter painter(this);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    painter.setFont(shownFont());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(room, int(alignment()), text());
}

namespace {

// Wrapping is limited by the inside width, so a long single word shows up as too wide and too many
// lines as too high; both have to be checked. The flags must match those used for drawing.
bool captionFits(const QFont& font, const QRect& inside, const QString& caption) {
    const QRectF needed =
        QFontMetricsF(font).boundingRect(QRectF(inside), WrappingButton::kCaptionFlags, caption);
    return needed.width() <= inside.width() && needed.height() <= inside.height();
}

} // namespace

WrappingButton::WrappingButton(QWidget* parent) : QPushButton(parent) {}

QRect WrappingButton::captionRect() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
}

QFont WrappingButton::shownFont() const {
    const QRect inside = captionRect();
    QFont f = font();
    // From 7.1 points the next step would be 6.85, so it is held at 7. The loop ends there even if
    // the caption still does not fit, and a font already that small is not changed.
    while (pointSizeOf(f) > kSmallestTextPoints && !captionFits(f, inside, text()))
        f.setPointSizeF(std::max(kSmallestTextPoints, pointSizeOf(f) - kPointStep));
    return f;
}

void WrappingButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The caption is saved before it is cleared: the style then draws the button without text, and
    // the wrapped caption goes on top in its own font.
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.setFont(shownFont());
    painter.drawItemText(captionRect(), kCaptionFlags, option.palette, isEnabled(), caption,
                         QPalette::ButtonText);
}

} // namespace platform
