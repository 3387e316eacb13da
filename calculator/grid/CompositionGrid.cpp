/*
 * A table whose logical row 0 holds the column headers. That row stays hidden and first, and the
 * header view shows its texts. CellText, SetCellText and the copy functions take visual positions
 * and map them to logical ones through the headers, so after columns or rows are dragged, copying
 * follows the screen order. A context menu offers four copy actions: the selection, everything
 * with or without the header row, and the focused cell. Ctrl+C runs the selection copy.
 */
#include "CompositionGrid.h"

#include "CompositionCellDelegate.h"
#include "FormulaFonts.h"
#include "GridHeaders.h"
#include "composition.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

TCompositionGrid::TCompositionGrid(QWidget* parent) : QTableWidget(parent) {
    setHorizontalHeader(new TGridHeaderRow(this));
    setVerticalHeader(new TRowGripHeader(this));
    setColumnCount(ColumnCount);
    setRowCount(1);

    QHeaderView* columns = horizontalHeader();
    columns->setSectionsMovable(true);
    columns->setSectionsClickable(false);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    columns->setMinimumSectionSize(1);
    columns->setDefaultSectionSize(DefaultColumnWidth);
    for (int c = 0; c < ColumnCount; ++c) columns->resizeSection(c, DefaultColumnWidth);

    QHeaderView* rows = verticalHeader();
    rows->setSectionsMovable(true);
    // The header row can't be dragged away directly; KeepHeaderRowFirst covers the other ways it
    // could leave the top.
    rows->setFirstSectionMovable(false);
    rows->setSectionsClickable(true); // a click on a grip selects the row
    rows->setHighlightSections(false);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(RowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    setRowHidden(0, true); // the horizontal header shows it

    setItemDelegate(new TCompositionCellDelegate(this));
    setFont(ChineseUiFont(12));
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setShowGrid(true);

    // Right after construction no section has moved, so visual row 0 is logical row 0.
    for (int c = 0; c < ColumnCount; ++c)
        SetCellText(0, c, QString::fromStdString(chem::CompositionHeader[c]));

    // Example: inserting two rows at 0 (first 0, last 1) shows logical rows 1 and 2, where 2 is
    // the former row 0 and was hidden until then. KeepHeaderRowFirst then hides the new logical
    // row 0 and moves it to the top.
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                if (first == 0) ShowRowsAfterHeader(last + 1); // the old row 0 moved down
                KeepHeaderRowFirst();
            });
    connect(rows, &QHeaderView::sectionMoved, this, [this] { KeepHeaderRowFirst(); });

    popGrid = new QMenu(this);
    S1 = popGrid->addAction(QStringLiteral("复制选择内容到剪贴板(&S)"));
    N6 = popGrid->addAction(QStringLiteral("复制全部内容到剪贴板（含表头）(&A)"));
    N7 = popGrid->addAction(QStringLiteral("复制全部内容到剪贴板（不含表头）(&B)"));
    N8 = popGrid->addAction(QStringLiteral("仅仅复制一个单元格到剪贴板(&C)"));
    popGrid->setDefaultAction(S1);
    connect(S1, &QAction::triggered, this, [this] {
        const QString text = SelectionText();
        if (!text.isEmpty()) CopyText(text); // no cell at all: nothing to copy
    });
    connect(N6, &QAction::triggered, this, [this] { CopyText(AllText(true)); });
    connect(N7, &QAction::triggered, this, [this] { CopyText(AllText(false)); });
    // Copies nothing when the focused cell is in the header row or the formula column, or when
    // there is no current cell.
    connect(N8, &QAction::triggered, this, [this] {
        QString text;
        if (FocusedCellText(text)) CopyText(text);
    });
}

// Row 0 holds the header texts: it stays hidden in the table (the header view shows it) and
// first, also after rows were inserted or dragged.
void TCompositionGrid::KeepHeaderRowFirst() {
    if (rowCount() == 0) return;
    QHeaderView* rows = verticalHeader();
    // The move is guarded because moveSection emits sectionMoved, which calls this function again.
    // On that second call row 0 is already first, so it stops.
    if (rows->visualIndex(0) != 0) rows->moveSection(rows->visualIndex(0), 0);
    if (!isRowHidden(0)) setRowHidden(0, true);
}

void TCompositionGrid::ShowRowsAfterHeader(int last) {
    for (int r = 1; r <= last && r < rowCount(); ++r) setRowHidden(r, false);
}

// QHeaderView gives −1 for a visual index outside the section range, and SetCellText checks for
// that.
int TCompositionGrid::LogicalRow(int row) const {
    return verticalHeader()->logicalIndex(row);
}

int TCompositionGrid::LogicalColumn(int column) const {
    return horizontalHeader()->logicalIndex(column);
}

// Widths are given in screen order: widths[0] is for whichever column is shown first.
void TCompositionGrid::SetColumnWidths(const int widths[ColumnCount]) {
    for (int c = 0; c < ColumnCount; ++c) setColumnWidth(LogicalColumn(c), widths[c]);
}

void TCompositionGrid::GetColumnWidths(int widths[ColumnCount]) const {
    for (int c = 0; c < ColumnCount; ++c) widths[c] = columnWidth(LogicalColumn(c));
}

QString TCompositionGrid::CellText(int row, int column) const {
    const QTableWidgetItem* cell = item(LogicalRow(row), LogicalColumn(column));
    return cell ? cell->text() : QString();
}

void TCompositionGrid::SetCellText(int row, int column, const QString& text) {
    const int r = LogicalRow(row);
    const int c = LogicalColumn(column);
    if (r < 0 || c < 0) return;
    if (QTableWidgetItem* cell = item(r, c)) {
        cell->setText(text);
        return;
    }
    // New items can be selected but not edited, which matches NoEditTriggers.
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(r, c, cell);
}

void TCompositionGrid::SetContentRows(const QVector<QStringList>& rows) {
    // Content rows start at 1, after the header row. An empty list leaves only the header row.
    setRowCount(1 + static_cast<int>(rows.size()));
    for (int c = 0; c < ColumnCount; ++c)
        SetCellText(0, c, QString::fromStdString(chem::CompositionHeader[c]));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < ColumnCount; ++c) SetCellText(r + 1, c, rows[r].value(c));
}

QString TCompositionGrid::SelectionText() const {
    QModelIndexList cells = selectionModel()->selectedIndexes();
    // Falls back to the current cell, so copying without a selection still copies the cell under
    // the focus.
    if (cells.isEmpty() && currentIndex().isValid()) cells << currentIndex();
    if (cells.isEmpty()) return QLatin1String(""); // empty, not null: a text, just no cells
    // The selection is one rectangle on screen; take its bounds there.
    int top = rowCount(), bottom = -1, left = columnCount(), right = -1;
    for (const QModelIndex& cell : cells) {
        const int r = verticalHeader()->visualIndex(cell.row());
        const int c = horizontalHeader()->visualIndex(cell.column());
        top = std::min(top, r);
        bottom = std::max(bottom, r);
        left = std::min(left, c);
        right = std::max(right, c);
    }
    QString text;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) text += CellText(r, c) + QLatin1Char('\t');
        text += QLatin1String("\r\n");
    }
    return text;
}

QString TCompositionGrid::AllText(bool withHeader) const {
    constexpr int FieldWidth = 25;
    QString text;
    for (int r = withHeader ? 0 : 1; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c)
            text += CellText(r, c).rightJustified(FieldWidth, QLatin1Char(' '));
        text += QLatin1String("\r\n");
    }
    return text;
}

bool TCompositionGrid::FocusedCellText(QString& text) const {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return false;
    const int r = verticalHeader()->visualIndex(current.row());
    const int c = horizontalHeader()->visualIndex(current.column());
    if (r == 0 || c == 0) return false;
    text = CellText(r, c);
    return true;
}

void TCompositionGrid::CopyText(const QString& text) const {
    QGuiApplication::clipboard()->setText(text);
}

// C with exactly Ctrl; the platform's other copy keys (Ctrl+Insert) do the same.
bool TCompositionGrid::IsCopyKey(const QKeyEvent* event) {
    return (event->key() == Qt::Key_C && event->modifiers() == Qt::ControlModifier) ||
           event->matches(QKeySequence::Copy);
}

bool TCompositionGrid::event(QEvent* event) {
    // The grid's own copy wins over a window shortcut on the same keys while it has the focus.
    if (event->type() == QEvent::ShortcutOverride && IsCopyKey(static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver the key as a key press to keyPressEvent, instead
        // of firing the window's shortcut.
        event->accept();
        return true;
    }
    return QTableWidget::event(event);
}

void TCompositionGrid::keyPressEvent(QKeyEvent* event) {
    if (IsCopyKey(event)) {
        // Runs the same handler as the menu entry, including its skip when there is nothing to
        // copy.
        S1->trigger();
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void TCompositionGrid::contextMenuEvent(QContextMenuEvent* event) {
    QPoint at = event->globalPos();
    // When opened from the keyboard, the menu appears at the centre of the current cell rather
    // than at the event's position.
    if (event->reason() == QContextMenuEvent::Keyboard && currentIndex().isValid())
        at = viewport()->mapToGlobal(visualRect(currentIndex()).center());
    popGrid->popup(at);
    event->accept();
}
