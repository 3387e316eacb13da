// Paints list items and grid cells that hold a formula: alternating backgrounds, the formula's
// runs, the highlight and the focus rectangle.
#pragma once

#include <QStyledItemDelegate>

#include <functional>
#include <utility>

class TFormulaItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Which items take the highlight colours: every selected one (lists), or the selected ones
    // except the current one (grids, where the current cell shows by its focus rectangle).
    enum class THighlightRule { Selected, SelectedExceptCurrent };

    // Receives the width estimate of every formula drawn.
    using TEstimateCallback = std::function<void(int)>;

    static constexpr int ItemHeight = 27;

    explicit TFormulaItemDelegate(QObject* parent = nullptr,
                                  THighlightRule rule = THighlightRule::Selected);

    void SetEstimateCallback(TEstimateCallback callback) { EstimateCallback = std::move(callback); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // The option's palette with the colour group of the item's state.
    static QPalette ItemPalette(const QStyleOptionViewItem& option);
    // The row as the user sees it (rows of a table may have been moved).
    static int VisualRow(const QStyleOptionViewItem& option, const QModelIndex& index);
    static int VisualColumn(const QStyleOptionViewItem& option, const QModelIndex& index);

    bool IsHighlighted(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // Highlight colour, else the base colour on odd rows and light grey on even ones.
    QColor Background(const QStyleOptionViewItem& option, const QModelIndex& index,
                      bool highlighted) const;
    // Background, formula, focus rectangle; reports the estimate.
    void PaintFormulaCell(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const;
    static void DrawFocus(QPainter* painter, const QStyleOptionViewItem& option);

private:
    THighlightRule Rule;
    TEstimateCallback EstimateCallback;
};
