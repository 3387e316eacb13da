/*
 * Draws and drives the batch table on screen. TBatchTable builds a view over a TBatchTableModel
 * with TBatchHeaderRow as its column header, TRowGripHeader as its row header and
 * TBatchCellDelegate for every cell. It fixes the row height and the starting column widths, and
 * allows one whole row to be selected at a time with no editing. A row dragged by its grip is
 * moved back in the header and moved in the model instead, so the model's order is always the
 * order on screen. Delete and Ctrl+C are claimed ahead of window shortcuts and become the
 * DeletePressed and CopyPressed signals, which the owning window acts on.
 */
#include "BatchTable.h"

#include "BatchTableModel.h"
#include "FormulaFonts.h"
#include "FormulaPainter.h"
#include "GridHeaders.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>

namespace {

// Background of the even data rows. Odd rows use the palette's Base colour.
const QColor EvenRowColour(245, 245, 245);
// The weight column is drawn as plain text. Columns 0 and 1 are drawn by their formula runs.
constexpr int WeightColumn = 2;

// True for exactly Ctrl+C, and also for whatever key the platform maps to the standard Copy
// sequence, so both forms of the press are caught.
bool IsCopyKey(const QKeyEvent* event) {
    return (event->key() == Qt::Key_C && event->modifiers() == Qt::ControlModifier) ||
           event->matches(QKeySequence::Copy);
}

// Delete with no modifier. The keypad flag is masked off so the keypad's Delete counts too, while
// Shift+Delete or Ctrl+Delete do not.
bool IsDeleteKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Delete &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

TBatchCellDelegate::TBatchCellDelegate(QObject* parent) : TFormulaItemDelegate(parent) {}

void TBatchCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = option.state & QStyle::State_HasFocus;
    const int column = VisualColumn(option, index);
    // The weight cell that has the focus shows its row's colour and the focus rectangle.
    const bool highlighted = selected && !(column == WeightColumn && focused);
    const QPalette palette = ItemPalette(option);
    // Data rows count from 1 under the header row: the first is white, the second grey.
    const int row = VisualRow(option, index) + 1;
    // Example: an unselected cell in the second data row has VisualRow 1, so row is 2, which is
    // even and gets EvenRowColour. In a selected row every cell gets Highlight except the focused
    // weight cell, which keeps its row's colour.
    const QColor background = highlighted    ? palette.color(QPalette::Highlight)
                              : row % 2 == 1 ? palette.color(QPalette::Base)
                                             : EvenRowColour;
    const QString text = index.data().toString();
    painter->save();
    painter->fillRect(option.rect, background);
    if (column == WeightColumn) {
        const QFont font = FormulaFont(FormulaMetrics::NormalHeight);
        // The clip keeps a long weight inside its cell. The baseline is the cell top plus
        // NormalTop plus the font's ascent, one pixel in from the left edge.
        painter->setClipRect(option.rect, Qt::IntersectClip);
        painter->setFont(font);
        painter->setPen(palette.color(highlighted ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(
            option.rect.left() + 1,
            option.rect.top() + FormulaMetrics::NormalTop + QFontMetrics(font).ascent(), text);
    } else {
        DrawFormulaRuns(*painter, option.rect, text, highlighted, palette);
    }
    // Drawn last so the focus rectangle lies over the text. The save and restore keep this cell's
    // clip, font and pen from reaching the next cell.
    if (focused) DrawFocus(painter, option);
    painter->restore();
}

TBatchHeaderRow::TBatchHeaderRow(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

// As wide as all the sections together and as tall as the composition grid's header row, so the
// two headers match.
QSize TBatchHeaderRow::sizeHint() const {
    return QSize(length(), TGridHeaderRow::Height);
}

void TBatchHeaderRow::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const QString text =
        model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    // The grid-line colour is taken from the table the header sits in. A header without a parent
    // uses itself.
    const QWidget* table = parentWidget() ? parentWidget() : this;
    PaintHeaderCell(*painter, rect, text, palette(), GridLineColour(table));
}

TBatchTable::TBatchTable(TBatchTableModel& model, QWidget* parent)
    : QTableView(parent), model_(model) {
    setHorizontalHeader(new TBatchHeaderRow(this));
    setVerticalHeader(new TRowGripHeader(this));
    setModel(&model);
    setItemDelegate(new TBatchCellDelegate(this));
    setFont(FormulaFont(16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setShowGrid(true);
    setCornerButtonEnabled(false);

    QHeaderView* columns = horizontalHeader();
    columns->setSectionsClickable(false);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    columns->setMinimumSectionSize(1);
    // Starting widths of the formula, condensed and weight columns. The loop reads this array up
    // to ColumnCount, which is 3.
    const int widths[] = {248, 143, 118};
    for (int c = 0; c < TBatchTableModel::ColumnCount; ++c) columns->resizeSection(c, widths[c]);

    QHeaderView* rows = verticalHeader();
    // Fixed row heights with a minimum of 1, so every row keeps exactly RowHeight.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(RowHeight);
    rows->setMinimumSectionSize(1);
    rows->setSectionsClickable(true); // a click on a grip selects the row
    rows->setHighlightSections(false);
    // Rows can be dragged by their grips, and each move reaches RowDragged through sectionMoved.
    rows->setSectionsMovable(true);
    connect(rows, &QHeaderView::sectionMoved, this, &TBatchTable::RowDragged);
}

// A dragged row moves in the model itself, so the saved file and the copy follow the order on
// screen and the header's own mapping stays the identity.
void TBatchTable::RowDragged(int, int oldVisual, int newVisual) {
    // The undo below emits sectionMoved again, and the flag makes that nested call return at once.
    if (undoingDrag_) return;
    {
        const QScopedValueRollback<bool> undoing(undoingDrag_, true);
        // Puts the header's section back, so its logical-to-visual mapping stays the identity.
        verticalHeader()->moveSection(newVisual, oldVisual);
    }
    // Example: dragging row 0 to position 2 ends here as MoveRow(0, 2), and the rows A, B, C
    // become B, C, A.
    model_.MoveRow(oldVisual, newVisual);
}

int TBatchTable::CurrentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TBatchTable::SetCurrentRow(int row) {
    // A row out of range, -1 included, clears the selection and the current index, so CurrentRow
    // then returns -1.
    if (row < 0 || row >= model_.RowCount()) {
        selectionModel()->clear();
        return;
    }
    // Keeps the current cell's column when moving to another row, and starts at column 0 when
    // there is no current cell.
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(model_.index(row, column));
    scrollTo(currentIndex());
}

bool TBatchTable::event(QEvent* event) {
    // The table's own copy and delete win over window shortcuts on the same keys.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver these keys to keyPressEvent below instead of
        // firing a window shortcut.
        if (IsCopyKey(key) || IsDeleteKey(key)) {
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

// The table itself removes and copies nothing; it only signals. Every other key keeps the view's
// own handling.
void TBatchTable::keyPressEvent(QKeyEvent* event) {
    if (IsDeleteKey(event)) {
        emit DeletePressed();
        event->accept();
        return;
    }
    if (IsCopyKey(event)) {
        emit CopyPressed();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
