// Draws the cells of the composition grid by their place on screen: the formula column first,
// the numbers after it, alternating rows, highlight and focus rectangle.
//
// Each cell keeps to its own rectangle: its text starts 1 px in and ends at least TextGap px
// before the cell's right edge, so neighbouring numbers never run together. A text that does not
// fit ends in "…" and shows whole in the cell's tooltip; a cell's size hint is what shows its
// text whole, which is what a double click on a header divider fits the column to.
#pragma once

#include "FormulaItemDelegate.h"

class TCompositionCellDelegate : public TFormulaItemDelegate {
    Q_OBJECT
public:
    static constexpr int TextLeft = 1;
    static constexpr int TextGap = 4;

    explicit TCompositionCellDelegate(QObject* parent = nullptr);

    // What a cell of the given width shows of text: the whole text, or as much of it as fits
    // followed by "…". formula: drawn as a formula (the first column), else as a number.
    static QString ShownText(const QString& text, bool formula, int cellWidth);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};
