/*
 * Draws the composition grid's cells and decides how much of each text fits. ShownText is the one
 * fitting rule, and paint, helpEvent and sizeHint all measure through TextWidth. Because of that,
 * what is drawn, when a tooltip appears and what a column is fitted to all agree. The formula
 * column (visual column 0) is measured and drawn as formula runs, and the other columns in the
 * number font. A cell at visual row 0 is painted as a header cell.
 */
#include "CompositionCellDelegate.h"

#include "FormulaFonts.h"
#include "FormulaPainter.h"
#include "GridHeaders.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// A single character, so chopped(1) in paint removes exactly the ellipsis that ShownText appended.
const QString Ellipsis = QStringLiteral("…");

QFont NumberFont() {
    return FormulaFont(FormulaMetrics::NormalHeight);
}

int TextWidth(const QString& text, bool formula) {
    return formula ? FormulaRunsWidth(text) : QFontMetrics(NumberFont()).horizontalAdvance(text);
}

// Room for text in a cell of this width.
int Room(int cellWidth) {
    // Example: a 60 px cell leaves 60 − 1 − 4 = 55 px. Very narrow cells give a negative room.
    return cellWidth - TCompositionCellDelegate::TextLeft - TCompositionCellDelegate::TextGap;
}

// The longest beginning of a formula that fits in room pixels together with the ellipsis.
QString FormulaPrefix(const QString& text, int room) {
    // The ellipsis is drawn in the number font, so its width is taken from that font.
    const int space = room - QFontMetrics(NumberFont()).horizontalAdvance(Ellipsis);
    int fits = 0, low = 0, high = static_cast<int>(text.size());
    // Binary search over prefix lengths, relying on the width growing with length. fits only
    // changes when a prefix fits, so if even the empty prefix does not fit (space < 0), the result
    // is empty and only "…" is shown.
    while (low <= high) { // widths only grow with the length
        const int middle = (low + high) / 2;
        if (FormulaRunsWidth(text.left(middle)) <= space) {
            fits = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return text.left(fits);
}

} // namespace

TCompositionCellDelegate::TCompositionCellDelegate(QObject* parent)
    : TFormulaItemDelegate(parent, THighlightRule::SelectedExceptCurrent) {}

// A formula is cut by FormulaPrefix so it is never split inside a drawn run. Numbers use Qt's
// elision, with room clamped to 0 for cells narrower than TextLeft + TextGap.
QString TCompositionCellDelegate::ShownText(const QString& text, bool formula, int cellWidth) {
    const int room = Room(cellWidth);
    if (TextWidth(text, formula) <= room) return text;
    if (formula) return FormulaPrefix(text, room) + Ellipsis;
    return QFontMetrics(NumberFont()).elidedText(text, Qt::ElideRight, std::max(room, 0));
}

void TCompositionCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const QString text = index.data().toString();
    if (VisualRow(option, index) == 0) { // normally shown by the header view instead
        PaintHeaderCell(*painter, option.rect, text, ItemPalette(option),
                        GridLineColour(option.widget));
        return;
    }
    // Chosen by visual position, so a dragged column is drawn according to where it stands on
    // screen.
    const bool formula = VisualColumn(option, index) == 0;
    const bool highlighted = IsHighlighted(option, index);
    const QPalette palette = ItemPalette(option);
    const QColor ink = palette.color(highlighted ? QPalette::HighlightedText : QPalette::Text);
    const QFont font = NumberFont();
    const QString shown = ShownText(text, formula, option.rect.width());
    painter->save();
    painter->fillRect(option.rect, Background(option, index, highlighted));
    // Intersecting with the cell keeps a long formula from painting over its neighbour.
    painter->setClipRect(option.rect, Qt::IntersectClip);
    const int baseline =
        option.rect.top() + FormulaMetrics::NormalTop + QFontMetrics(font).ascent();
    if (formula) {
        const bool cut = shown != text;
        // Removes the ellipsis that ShownText appended, so only the formula prefix is drawn as
        // runs. The ellipsis is then drawn in the number font, right after the width of the runs.
        const QString runs = cut ? shown.chopped(1) : shown;
        DrawFormulaRuns(*painter, option.rect, runs, highlighted, palette);
        if (cut) {
            painter->setFont(font);
            painter->setPen(ink);
            painter->drawText(option.rect.left() + TextLeft + FormulaRunsWidth(runs), baseline,
                              Ellipsis);
        }
    } else {
        painter->setFont(font);
        painter->setPen(ink);
        painter->drawText(option.rect.left() + TextLeft, baseline, shown);
    }
    if (option.state & QStyle::State_HasFocus) DrawFocus(painter, option);
    painter->restore();
}

QSize TCompositionCellDelegate::sizeHint(const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    const bool formula = VisualColumn(option, index) == 0;
    // TextLeft + width + TextGap gives a room exactly equal to the text's width, so ShownText
    // returns the text whole at this width.
    return QSize(TextLeft + TextWidth(index.data().toString(), formula) + TextGap, ItemHeight);
}

bool TCompositionCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                         const QStyleOptionViewItem& option,
                                         const QModelIndex& index) {
    // A tooltip is shown only for a cut text, with option.rect as the area that keeps it open.
    if (event->type() == QEvent::ToolTip && index.isValid()) {
        const QString text = index.data().toString();
        if (ShownText(text, VisualColumn(option, index) == 0, option.rect.width()) != text) {
            QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
            return true;
        }
        // Hides a tooltip left over from a cut neighbour. Returning true stops the base class from
        // showing the cell's data as a tooltip.
        QToolTip::hideText();
        return true; // a cell shown whole needs no tooltip
    }
    return TFormulaItemDelegate::helpEvent(event, view, option, index);
}
