/*
 * Walks a window's widget tree and works out, for each kind of control it knows, where Qt's style
 * sets the text, then measures the letters with font metrics. Each text yields two rectangles in
 * window coordinates: the letters, which are not clipped to the control, and the room, which is
 * cut by the control and its containers, so comparing them shows clipping. The walk appends its
 * results to one list that shownTexts hands out. controlOver then takes one of those results and
 * walks the same window again for a widget that collides with its letters.
 */
#include "tests/support/shown_texts.h"

#include "platform/fitted_text.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace test_support {

namespace {

// QLineEdit keeps these margins between its contents rectangle and its text (pixels).
constexpr int kLineEditHMargin = 2;
constexpr int kLineEditVMargin = 1;

// One walk over one window. The add functions for the kinds of control work out a text area and an
// alignment, and pass them to add, which measures and records; only wrapped captions are recorded
// directly.
class Collector {
public:
    explicit Collector(const QWidget* window) : window_(window) {}

    // Visits a widget before its children, so texts come out in tree order. A hidden widget ends
    // the walk of its whole branch. The window itself is exempt from that test, so a window that
    // was not shown yet is still walked.
    void collect(const QWidget* w) {
        if (!w->isVisibleTo(window_) && w != window_)
            return;
        // The order matters for headers: a QHeaderView is also a QAbstractItemView, so it has to
        // be asked for first or its sections would be read as cells.
        if (const auto* label = qobject_cast<const QLabel*>(w))
            addLabel(label);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            addButton(button);
        else if (const auto* edit = qobject_cast<const QLineEdit*>(w))
            addLineEdit(edit);
        else if (const auto* box = qobject_cast<const QGroupBox*>(w))
            addGroupBox(box);
        else if (const auto* combo = qobject_cast<const QComboBox*>(w))
            addComboBox(combo);
        else if (const auto* tabs = qobject_cast<const QTabBar*>(w))
            addTabs(tabs);
        else if (const auto* header = qobject_cast<const QHeaderView*>(w))
            addHeader(header);
        else if (const auto* view = qobject_cast<const QAbstractItemView*>(w))
            addCells(view);
        // Children are visited even below a control handled above: that is how the line edit of an
        // editable combo box and the headers of a grid are reached. Child windows, such as
        // dialogs, are left out.
        for (const QObject* child : w->children())
            if (const auto* widget = qobject_cast<const QWidget*>(child);
                widget && !widget->isWindow())
                collect(widget);
    }

    std::vector<ShownText> texts;

private:
    // The nearest object name going up from the widget, followed by the class names passed on the
    // way. An unnamed QLabel in an unnamed QWidget inside "panel" gives "panel/QWidget/QLabel";
    // with no name up to the window, the path starts with the window's class.
    static QString nameOf(const QWidget* w) {
        QString suffix;
        for (const QWidget* named = w; named; named = named->parentWidget()) {
            if (!named->objectName().isEmpty())
                return named->objectName() + suffix;
            // Put in front, because the climb meets the innermost class first.
            suffix = QStringLiteral("/") + QString::fromLatin1(named->metaObject()->className()) +
                     suffix;
            if (named->isWindow())
                break;
        }
        // Drops the leading slash that every step of the climb adds.
        return suffix.mid(1);
    }

    // A rectangle of `w` in the window's coordinates, cut by `w` and every container up to the
    // window.
    QRect inWindowClipped(const QWidget* w, const QRect& local) const {
        // For example, an area of x 0 to 99 in a control 80 wide standing at x 10 becomes 10 to
        // 89, and a container spanning 0 to 59 leaves 10 to 59.
        QRect r = local.intersected(w->rect()).translated(w->mapTo(window_, QPoint(0, 0)));
        // The climb has to end at the window, since mapTo needs an ancestor of the widget it is
        // called on. If `w` is the window, no container is looked at.
        for (const QWidget* p = w->parentWidget(); p && w != window_; p = p->parentWidget()) {
            r = r.intersected(QRect(p->mapTo(window_, QPoint(0, 0)), p->size()));
            if (p == window_)
                break;
        }
        return r;
    }

    // Not clipped, on purpose of the comparison with the room: letters that stick out of their
    // control must keep their full size.
    QRect inWindow(const QWidget* w, const QRect& local) const {
        return local.translated(w->mapTo(window_, QPoint(0, 0)));
    }

    // The letters of `text` set in `area` (local to `w`) with this alignment: the advance width
    // placed as aligned, less the blanks at either end, which show nothing, and the glyphs' ink
    // from top to bottom around the baseline.
    QRect lettersIn(const QWidget* w, const QFontMetrics& fm, const QString& text,
                    Qt::Alignment alignment, const QRect& area) const {
        // A line edit keeps a pixel for its cursor after the text; without it, it scrolls.
        const int cursor = qobject_cast<const QLineEdit*>(w) ? 1 : 0;
        // The whole text, blanks included, is what gets aligned; the blanks are taken off only
        // afterwards, so they still shift the letters.
        const QSize box(fm.horizontalAdvance(text) + cursor, fm.height());
        // A box larger than the area sticks out of it: a text 120 wide centred in 100 starts 10
        // pixels left of the area and ends 10 right of it.
        const QRect placed = QStyle::alignedRect(w->layoutDirection(), alignment, box, area);
        const QString trimmed = text.trimmed();
        // Width of the leading blanks. `trimmed` is not empty here, because add turns blank texts
        // away.
        const int lead = fm.horizontalAdvance(text.left(text.indexOf(trimmed)));
        const QRect ink = fm.tightBoundingRect(text);
        // The ink rectangle is relative to the baseline, with negative values above it. With the
        // box's top at 10, an ascent of 12 and ink from -9 with height 9, the letters take y 13 to
        // 21.
        const int baseline = placed.top() + fm.ascent();
        return inWindow(w, QRect(placed.left() + lead, baseline + ink.top(),
                                 fm.horizontalAdvance(trimmed) + cursor, ink.height()));
    }

    // `area` is where the control sets the text and decides the letters' place; `clipTo` is what
    // else limits its sight and cuts only the room. Both are local to `w`, which becomes the
    // recorded control.
    void add(const QWidget* w, const QString& where, const QString& text, Qt::Alignment alignment,
             const QRect& area, const QRect& clipTo, const QFont& font, bool scrolls = false) {
        if (text.trimmed().isEmpty())
            return;
        const QRect room = inWindowClipped(w, area.intersected(clipTo));
        if (room.isEmpty()) // wholly cut off: nothing of it shows
            return;
        QRect letters = lettersIn(w, QFontMetrics(font), text, alignment, area);
        // Only the right edge moves, so the height can still be checked against the room.
        if (scrolls) // what shows of it is its start, as far as the box reaches
            letters.setRight(std::min(letters.right(), room.right()));
        texts.push_back({w, where, text, letters, room, scrolls});
    }
    void add(const QWidget* w, const QString& where, const QString& text, Qt::Alignment alignment,
             const QRect& area, const QRect& clipTo) {
        add(w, where, text, alignment, area, clipTo, w->font());
    }

    void addLabel(const QLabel* label) {
        // Font metrics of the markup would say nothing about rich text as laid out. A null pixmap
        // has the cache key 0, so any other key means a picture is shown.
        if (label->textFormat() == Qt::RichText || label->pixmap().cacheKey() != 0)
            return;
        QRect area = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                    -label->margin(), -label->margin());
        // Follows QLabel's own rule: a negative indent on a framed label means half the width of
        // an "x", so 3 pixels for an "x" 7 wide. The indent applies at the edge the text is
        // aligned to, and centred text gets none.
        int indent = label->indent();
        if (indent < 0 && label->frameWidth() > 0)
            indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
        if (indent > 0) {
            const Qt::Alignment a = label->alignment();
            if (a & Qt::AlignLeft)
                area.setLeft(area.left() + indent);
            if (a & Qt::AlignRight)
                area.setRight(area.right() - indent);
        }
        // A fitted label is measured in the font it reports as shown, which need not be its
        // font().
        const auto* fitted = dynamic_cast<const platform::FittedLabel*>(label);
        add(label, nameOf(label), label->text(), label->alignment(), area, label->rect(),
            fitted ? fitted->shownFont() : label->font());
    }

    void addButton(const QAbstractButton* button) {
        QStyle* style = button->style();
        QRect area;
        Qt::Alignment alignment = Qt::AlignCenter;
        // Asked before the other kinds, so that a wrapped caption is not measured as a single
        // line.
        if (const auto* wrapping = dynamic_cast<const platform::WrappingButton*>(button)) {
            addWrappingButton(wrapping);
            return;
        }
        if (const auto* push = qobject_cast<const QPushButton*>(button)) {
            // Filled by hand, here and for the other controls, because the widgets' own
            // initStyleOption is protected. Only the fields set here reach the style.
            QStyleOptionButton opt;
            opt.initFrom(push);
            opt.text = push->text();
            area = style->subElementRect(QStyle::SE_PushButtonContents, &opt, push);
        } else if (qobject_cast<const QRadioButton*>(button) ||
                   qobject_cast<const QCheckBox*>(button)) {
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.text = button->text();
            // This rectangle leaves out the indicator, so a caption running into the circle or the
            // tick box does not count as fitting.
            area = style->subElementRect(qobject_cast<const QRadioButton*>(button)
                                             ? QStyle::SE_RadioButtonContents
                                             : QStyle::SE_CheckBoxContents,
                                         &opt, button);
            alignment = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (const auto* tool = qobject_cast<const QToolButton*>(button)) {
            // A tool button shows its text only without a picture, or when told to.
            if (!tool->icon().isNull() && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                return;
            const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tool);
            area = tool->rect().adjusted(frame, frame, -frame, -frame);
        } else {
            area = button->contentsRect();
        }
        add(button, nameOf(button), button->text(), alignment, area, button->rect());
    }

    // A caption wrapped onto lines: the letters are the lines' bounding rectangle.
    void addWrappingButton(const platform::WrappingButton* button) {
        // This path does not go through add, so it repeats the two checks for blank and wholly cut
        // off texts.
        if (button->text().trimmed().isEmpty())
            return;
        const QRect area = button->captionRect();
        const QRect room = inWindowClipped(button, area);
        if (room.isEmpty())
            return;
        // Wraps the caption within the area under the button's own flags. The result can be larger
        // than the area when the lines do not fit, and its height comes from line heights, not
        // from the ink.
        const QRect letters =
            QFontMetrics(button->shownFont())
                .boundingRect(area, platform::WrappingButton::kCaptionFlags, button->text());
        texts.push_back({button, nameOf(button), button->text(), inWindow(button, letters), room});
    }

    void addGroupBox(const QGroupBox* box) {
        QStyleOptionGroupBox opt;
        opt.initFrom(box);
        opt.text = box->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        // Only the left edge, top and height of the style's label rectangle are used. The width is
        // taken from the box with the same inset on both sides: a label at x 9 in a box 200 wide
        // gets 182.
        const QRect label =
            box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
        // The title stands on the frame's top edge, within the frame's side edges.
        const QRect area(label.left(), label.top(), box->width() - 2 * label.left(),
                         label.height());
        add(box, nameOf(box) + QStringLiteral(" title"), box->title(),
            Qt::AlignLeft | Qt::AlignVCenter, area, box->rect());
    }

    void addLineEdit(const QLineEdit* edit) {
        // In the other echo modes the box does not show text() as it is, so measuring it would be
        // misleading.
        if (edit->echoMode() != QLineEdit::Normal)
            return;
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        // A box without a frame gets a line width of 0, so the style takes nothing off for a
        // border.
        opt.lineWidth = edit->hasFrame()
                            ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit)
                            : 0;
        QRect area = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
        area = area.marginsRemoved(edit->textMargins());
        area.adjust(kLineEditHMargin, kLineEditVMargin, -kLineEditHMargin, -kLineEditVMargin);
        // A box the operator types into scrolls through a text longer than it can show at the
        // smallest readable size; it shows the text's start.
        QFont smallest = edit->font();
        // The extra 1 is the cursor's pixel, as in lettersIn. In an area 96 wide, a text of 95 at
        // the smallest size still has to fit, while one of 96 counts as scrolling. A read-only box
        // never does, so its text must fit whole.
        smallest.setPointSizeF(platform::kSmallestTextPoints);
        const bool scrolls =
            !edit->isReadOnly() && platform::letterWidth(smallest, edit->text()) + 1 > area.width();
        // visualAlignment also marks the alignment absolute, so alignedRect in lettersIn does not
        // mirror it again.
        add(edit, nameOf(edit), edit->text(),
            QStyle::visualAlignment(Qt::LeftToRight, edit->alignment()), area, edit->rect(),
            edit->font(), scrolls);
    }

    void addComboBox(const QComboBox* combo) {
        if (combo->isEditable()) // its line edit shows the text
            return;
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = false;
        opt.currentText = combo->currentText();
        // The edit field excludes the arrow. Qt's common style draws the current text one pixel
        // inside it at either side, hence the adjustment below.
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                           QStyle::SC_ComboBoxEditField, combo);
        add(combo, nameOf(combo), combo->currentText(), Qt::AlignLeft | Qt::AlignVCenter,
            field.adjusted(1, 0, -1, 0), combo->rect());
    }

    void addTabs(const QTabBar* tabs) {
        // Scroll buttons, when shown, cover the bar's end.
        QRect bar = tabs->rect();
        // The leftmost visible button decides: in a bar 300 wide with buttons at 260 and 280, the
        // bar ends at 259.
        for (const QObject* child : tabs->children())
            if (const auto* scroll = qobject_cast<const QToolButton*>(child);
                scroll && scroll->isVisibleTo(tabs))
                bar.setRight(std::min(bar.right(), scroll->geometry().left() - 1));
        const int space = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect tab = tabs->tabRect(i);
            // The bar is the clip, so a tab partly under the scroll buttons has its room cut, and
            // one wholly beyond them is left out.
            add(tabs, nameOf(tabs) + QStringLiteral(" tab %1").arg(i), tabs->tabText(i),
                Qt::AlignCenter, tab.adjusted(space / 4, 0, -space / 4, 0), bar);
        }
    }

    void addHeader(const QHeaderView* header) {
        const QAbstractItemModel* model = header->model();
        if (!model)
            return;
        // Section positions are in the viewport's coordinates, so the viewport is recorded as the
        // control, while the name comes from the header. addCells does the same.
        const QWidget* port = header->viewport();
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const int count = header->count();
        for (int logical = 0; logical < count; ++logical) {
            if (header->isSectionHidden(logical))
                continue;
            // Sections are numbered by logical index, as the model knows them; this position
            // already takes moved sections and scrolling into account.
            const int at = header->sectionViewportPosition(logical);
            const int size = header->sectionSize(logical);
            const QRect section = header->orientation() == Qt::Horizontal
                                      ? QRect(at, 0, size, port->height())
                                      : QRect(0, at, port->width(), size);
            // Sections scrolled partly out of sight are the grid's scrolling, not clipping.
            if (!port->rect().contains(section))
                continue;
            const QString text =
                model->headerData(logical, header->orientation(), Qt::DisplayRole).toString();
            const QVariant align =
                model->headerData(logical, header->orientation(), Qt::TextAlignmentRole);
            const Qt::Alignment alignment =
                align.isValid() ? Qt::Alignment(align.toInt()) : header->defaultAlignment();
            const QVariant font = model->headerData(logical, header->orientation(), Qt::FontRole);
            add(port, nameOf(header) + QStringLiteral(" section %1").arg(logical), text, alignment,
                section.adjusted(margin, 0, -margin, 0), port->rect(),
                font.isValid() ? font.value<QFont>() : header->font());
        }
    }

    void addCells(const QAbstractItemView* view) {
        const QAbstractItemModel* model = view->model();
        if (!model)
            return;
        const QWidget* port = view->viewport();
        // The same side margin that Qt's common style leaves around an item's text.
        const int margin =
            view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        // Without a parent index these counts cover the model's top level only.
        for (int row = 0; row < model->rowCount(); ++row)
            for (int col = 0; col < model->columnCount(); ++col) {
                const QModelIndex index = model->index(row, col);
                // Qt treats a null rectangle as contained in nothing, so a cell for which the view
                // gives none is skipped together with those partly scrolled out of sight.
                const QRect cell = view->visualRect(index);
                if (!port->rect().contains(cell))
                    continue;
                const QVariant align = index.data(Qt::TextAlignmentRole);
                const Qt::Alignment alignment = align.isValid() ? Qt::Alignment(align.toInt())
                                                                : Qt::AlignLeft | Qt::AlignVCenter;
                const QVariant font = index.data(Qt::FontRole);
                add(port, nameOf(view) + QStringLiteral(" cell %1,%2").arg(row).arg(col),
                    index.data(Qt::DisplayRole).toString(), alignment,
                    cell.adjusted(margin, 0, -margin, 0), port->rect(),
                    font.isValid() ? font.value<QFont>() : view->font());
            }
    }

    // The origin of all recorded coordinates. Not owned; it has to outlive the walk.
    const QWidget* window_;
};

} // namespace

// Gives for example: start "Go" letters (12,8 20x10) room (10,5 60x16), each rectangle as position
// and size.
std::string ShownText::describe() const {
    const auto rect = [](const QRect& r) {
        return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    return (where + QStringLiteral(" \"") + text + QStringLiteral("\" letters ") + rect(letters) +
            QStringLiteral(" room ") + rect(room))
        .toStdString();
}

// The results point at the window's widgets, so they are usable only while those live.
std::vector<ShownText> shownTexts(const QWidget* window) {
    Collector collector(window);
    collector.collect(window);
    // A member is not moved from implicitly on return; without the move the list would be copied.
    return std::move(collector.texts);
}

namespace {

// Whether `upper` is drawn over `lower`: of the two branches below their nearest common
// container, the one made later (the later child) lies on top.
bool stackedAbove(const QWidget* upper, const QWidget* lower) {
    // The path from `lower` up to its topmost parent, `lower` itself first. The climb from `upper`
    // looks for the first widget on that path.
    std::vector<const QWidget*> lowerChain;
    for (const QWidget* w = lower; w; w = w->parentWidget())
        lowerChain.push_back(w);
    const QWidget* upperChild = upper;
    for (const QWidget* w = upper->parentWidget(); w; upperChild = w, w = w->parentWidget()) {
        const auto at = std::find(lowerChain.begin(), lowerChain.end(), w);
        if (at == lowerChain.end())
            continue;
        if (at == lowerChain.begin())
            return true; // `lower` contains `upper`
        // The step before the common container on the path is its child on `lower`'s side. If
        // `upper` contains `lower`, both children are the same widget and the answer is false.
        const QWidget* lowerChild = *(at - 1);
        const QObjectList& children = w->children();
        // Qt keeps the children in stacking order; raise() and lower() move a widget within this
        // list.
        return children.indexOf(upperChild) > children.indexOf(lowerChild);
    }
    return false;
}

} // namespace

const QWidget* controlOver(const ShownText& text, const QWidget* window) {
    // For a cell or a header section the control is the viewport, so the view around it counts as
    // related too.
    const auto related = [&](const QWidget* other) {
        return other == text.control || other->isAncestorOf(text.control) ||
               text.control->isAncestorOf(other);
    };
    // The part of a widget its containers leave visible; what is cut away cannot cover a text.
    const auto shownArea = [&](const QWidget* w) {
        QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            r = r.intersected(QRect(p->mapTo(window, QPoint(0, 0)), p->size()));
        return r;
    };
    const QWidget* found = nullptr;
    // Goes depth first and keeps the first hit; once `found` is set, the loops of the outer calls
    // pass over their remaining children.
    const std::function<void(const QWidget*)> visit = [&](const QWidget* w) {
        for (const QObject* child : w->children()) {
            const auto* widget = qobject_cast<const QWidget*>(child);
            if (found || !widget || widget->isWindow() || !widget->isVisibleTo(window))
                continue;
            // A transparent label covers nothing but its letters, which the texts' own overlap
            // check compares. A text may stand wholly on a control below its own, as on a
            // background, but not run over its edge.
            const auto* label = qobject_cast<const QLabel*>(widget);
            const bool transparent = label && !label->autoFillBackground();
            const QRect area = shownArea(widget);
            // For letters at x 10 to 50, a lower control spanning 0 to 100 is a background and
            // passes, while one spanning 0 to 30 ends under the text and counts.
            const bool runsInto =
                stackedAbove(widget, text.control)
                    ? area.intersects(text.letters)
                    : area.intersects(text.letters) && !area.contains(text.letters);
            if (!related(widget) && !transparent && runsInto) {
                found = widget;
                return;
            }
            // Related and transparent widgets are searched as well, since a container of the text
            // can hold an unrelated control that collides with it.
            visit(widget);
        }
    };
    visit(window);
    return found;
}

bool isLabel(const ShownText& text) {
    return qobject_cast<const QLabel*>(text.control) != nullptr;
}

} // namespace test_support
