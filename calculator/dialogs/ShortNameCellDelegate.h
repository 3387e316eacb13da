// Draws the abbreviation editor's cells as formulas (counts small and blue, isotope mass numbers
// raised and red, coefficients green) and edits them in the formula face.
#pragma once

#include "FormulaItemDelegate.h"

class TShortNameCellDelegate : public TFormulaItemDelegate {
    Q_OBJECT
public:
    explicit TShortNameCellDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

    // A cell takes the highlight colour when it is selected while the grid does not have the
    // focus (with the focus, the current cell shows by its focus rectangle).
    static bool IsHighlightedCell(const QStyleOptionViewItem& option);
    // The window colour on the first row and every second one after it, light grey between.
    static QColor RowBackground(const QStyleOptionViewItem& option, int row);
};
