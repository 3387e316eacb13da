#include "CompositionCellDelegate.h"

#include "FormulaFonts.h"
#include "FormulaPainter.h"
#include "GridHeaders.h"

#include <QFontMetrics>
#include <QPainter>

TCompositionCellDelegate::TCompositionCellDelegate(QObject* parent)
    : TFormulaItemDelegate(parent, THighlightRule::SelectedExceptCurrent) {}

void TCompositionCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const QString text = index.data().toString();
    if (VisualRow(option, index) == 0) { // normally shown by the header view instead
        PaintHeaderCell(*painter, option.rect, text, ItemPalette(option),
                        GridLineColour(option.widget));
        return;
    }
    if (VisualColumn(option, index) == 0) {
        PaintFormulaCell(painter, option, index);
        return;
    }
    const bool highlighted = IsHighlighted(option, index);
    const QColor background = Background(option, index, highlighted);
    const QPalette palette = ItemPalette(option);
    const QFont font = FormulaFont(FormulaMetrics::NormalHeight);
    painter->save();
    painter->fillRect(option.rect, background);
    painter->setClipRect(option.rect, Qt::IntersectClip);
    painter->setFont(font);
    painter->setPen(palette.color(highlighted ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(option.rect.left() + 1,
                      option.rect.top() + FormulaMetrics::NormalTop + QFontMetrics(font).ascent(),
                      text);
    if (option.state & QStyle::State_HasFocus) DrawFocus(painter, option);
    painter->restore();
}
