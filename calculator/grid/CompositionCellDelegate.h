// Draws the cells of the composition grid by their place on screen: the formula column first,
// the numbers after it, alternating rows, highlight and focus rectangle.
#pragma once

#include "FormulaItemDelegate.h"

class TCompositionCellDelegate : public TFormulaItemDelegate {
    Q_OBJECT
public:
    explicit TCompositionCellDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
