// The batch table on screen: the header row, formulas drawn by their runs, whole-row selection,
// rows dragged by their grips, the Delete key and Ctrl+C.
#pragma once

#include "FormulaItemDelegate.h"

#include <QHeaderView>
#include <QTableView>

class TBatchTableModel;

// Cells of the batch table: the formula and the condensed formula drawn by their runs, the weight
// as plain text; white and light grey rows in turn, starting white.
class TBatchCellDelegate : public TFormulaItemDelegate {
    Q_OBJECT
public:
    explicit TBatchCellDelegate(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// The header row "分子式", "最简式", "式量", drawn as the composition grid's header.
class TBatchHeaderRow : public QHeaderView {
    Q_OBJECT
public:
    explicit TBatchHeaderRow(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

class TBatchTable : public QTableView {
    Q_OBJECT
public:
    static constexpr int RowHeight = 27;

    explicit TBatchTable(TBatchTableModel& model, QWidget* parent = nullptr);

    // The current data row, -1 when there is none.
    int CurrentRow() const;
    void SetCurrentRow(int row);

signals:
    void DeletePressed();
    void CopyPressed();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void RowDragged(int logical, int oldVisual, int newVisual);

    TBatchTableModel& model_;
    bool undoingDrag_ = false;
};
