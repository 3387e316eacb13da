/*
 * Paints table and list cells whose text is a formula. Each cell gets its background, then
 * DrawFormulaRuns draws the rendered runs, then a dotted focus frame is added when the cell has
 * focus; the width DrawFormulaRuns returns goes to EstimateCallback. Backgrounds alternate by
 * visual row between the palette's base colour and a light grey, or take the highlight colour. The
 * highlight rule decides whether the current selected cell counts as highlighted. sizeHint uses
 * the same width estimate plus two pixels, at a fixed item height.
 */
#include "FormulaItemDelegate.h"

#include "FormulaPainter.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QTableView>

namespace {

const QColor EvenRowColour(245, 245, 245);

} // namespace

TFormulaItemDelegate::TFormulaItemDelegate(QObject* parent, THighlightRule rule)
    : QStyledItemDelegate(parent), Rule(rule) {}

QPalette TFormulaItemDelegate::ItemPalette(const QStyleOptionViewItem& option) {
    QPalette palette = option.palette;
    // The colour group follows the widget's state, so disabled and inactive windows draw in their
    // own colours.
    if (!(option.state & QStyle::State_Enabled))
        palette.setCurrentColorGroup(QPalette::Disabled);
    else if (!(option.state & QStyle::State_Active))
        palette.setCurrentColorGroup(QPalette::Inactive);
    else
        palette.setCurrentColorGroup(QPalette::Active);
    return palette;
}

int TFormulaItemDelegate::VisualRow(const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Uses the header's visual index, so striping still alternates after header sections are
    // moved.
    if (const auto* table = qobject_cast<const QTableView*>(option.widget))
        return table->verticalHeader()->visualIndex(index.row());
    return index.row();
}

int TFormulaItemDelegate::VisualColumn(const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    if (const auto* table = qobject_cast<const QTableView*>(option.widget))
        return table->horizontalHeader()->visualIndex(index.column());
    return index.column();
}

bool TFormulaItemDelegate::IsHighlighted(const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    if (!(option.state & QStyle::State_Selected)) return false;
    if (Rule == THighlightRule::Selected) return true;
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // Under the other rule, the current cell of a selection stays unhighlighted; without a view,
    // every selected cell is highlighted.
    return !view || view->currentIndex() != index;
}

QColor TFormulaItemDelegate::Background(const QStyleOptionViewItem& option,
                                        const QModelIndex& index, bool highlighted) const {
    const QPalette palette = ItemPalette(option);
    if (highlighted) return palette.color(QPalette::Highlight);
    // Example: visual row 0 is grey, row 1 gets the base colour, and row 2 is grey again.
    return VisualRow(option, index) % 2 == 1 ? palette.color(QPalette::Base) : EvenRowColour;
}

// A dotted rectangle just inside the item, in the text colour, over the item's own background
// (styles differ: some fill the item or draw only after keyboard use).
void TFormulaItemDelegate::DrawFocus(QPainter* painter, const QStyleOptionViewItem& option) {
    painter->save();
    QPen pen(ItemPalette(option).color(QPalette::Text), 1, Qt::DotLine);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing, false);
    // Shrinking by one pixel at the right and bottom keeps the one-pixel pen inside option.rect.
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

void TFormulaItemDelegate::PaintFormulaCell(QPainter* painter, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
    const bool highlighted = IsHighlighted(option, index);
    const QColor background = Background(option, index, highlighted);
    painter->save();
    painter->fillRect(option.rect, background);
    const int estimate = DrawFormulaRuns(*painter, option.rect, index.data().toString(),
                                         highlighted, ItemPalette(option));
    if (option.state & QStyle::State_HasFocus) DrawFocus(painter, option);
    painter->restore();
    // The estimate is reported on every paint of a cell, after the painter state is restored.
    if (EstimateCallback) EstimateCallback(estimate);
}

void TFormulaItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    PaintFormulaCell(painter, option, index);
}

QSize TFormulaItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    return QSize(EstimateFormulaRuns(index.data().toString()) + 2, ItemHeight);
}
