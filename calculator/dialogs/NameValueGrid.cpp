/*
 * Provides a two-column name/value QTableWidget with a flat header, TTitleRow, that paints each
 * title with PaintHeaderCell. Every cell is created through MakeItem, so name cells follow the
 * namesReadOnly_ setting. SetRows, Rows and Names convert between the grid and TGridRows. Callers
 * run CommitEdit before reading, so that text still in an open editor is included. When the grid
 * has no rows, paintEvent draws an optional hint.
 */
#include "NameValueGrid.h"

#include "GridHeaders.h"

#include <QApplication>
#include <QPainter>

TTitleRow::TTitleRow(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(false);
    setHighlightSections(false);
}

QSize TTitleRow::sizeHint() const {
    // The width is the total length of the sections, and the height is the fixed Height, which the
    // grid also sets as its header height.
    return QSize(length(), Height);
}

void TTitleRow::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const QString title =
        model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    // The grid-line colour is taken from the table, so the header's lines match the cells below
    // it.
    const QWidget* table = parentWidget() ? parentWidget() : this;
    PaintHeaderCell(*painter, rect, title, palette(), GridLineColour(table));
}

TNameValueGrid::TNameValueGrid(const QString& nameTitle, const QString& valueTitle, QWidget* parent)
    : QTableWidget(0, 2, parent) {
    setHorizontalHeader(new TTitleRow(this));
    setHorizontalHeaderLabels({nameTitle, valueTitle});
    horizontalHeader()->setFixedHeight(TTitleRow::Height);
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // AnyKeyPressed lets typing on a selected cell start editing it straight away.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(false); // Tab leads on to the buttons
    setWordWrap(false);
}

void TNameValueGrid::SetNamesReadOnly(bool readOnly) {
    namesReadOnly_ = readOnly;
    // Existing name cells are updated here, and cells made later read the same flag in MakeItem.
    // Only the editable bit changes.
    for (int row = 0; row < rowCount(); ++row)
        if (QTableWidgetItem* name = item(row, NameColumn))
            name->setFlags(readOnly ? name->flags() & ~Qt::ItemIsEditable
                                    : name->flags() | Qt::ItemIsEditable);
}

QTableWidgetItem* TNameValueGrid::MakeItem(const QString& text, int column) const {
    auto* cell = new QTableWidgetItem(text);
    if (column == NameColumn && namesReadOnly_) cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
    return cell;
}

QString TNameValueGrid::Name(int row) const {
    const QTableWidgetItem* cell = item(row, NameColumn);
    // A missing cell reads as an empty string, so Rows never fails on a row without items.
    return cell ? cell->text() : QString();
}

QString TNameValueGrid::Value(int row) const {
    const QTableWidgetItem* cell = item(row, ValueColumn);
    return cell ? cell->text() : QString();
}

TGridRows TNameValueGrid::Rows() const {
    TGridRows rows;
    rows.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row) rows.push_back({Name(row), Value(row)});
    return rows;
}

QStringList TNameValueGrid::Names() const {
    QStringList names;
    for (int row = 0; row < rowCount(); ++row) names << Name(row);
    return names;
}

void TNameValueGrid::SetRows(const TGridRows& rows) {
    const bool sorting = isSortingEnabled();
    // With sorting on, each setItem could re-sort the table during the fill and split rows apart;
    // the previous setting is restored afterwards.
    setSortingEnabled(false);
    clearContents();
    setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        setItem(row, NameColumn, MakeItem(rows[row].Name, NameColumn));
        setItem(row, ValueColumn, MakeItem(rows[row].Value, ValueColumn));
    }
    setSortingEnabled(sorting);
    if (rowCount() > 0) setCurrentCell(0, NameColumn);
}

void TNameValueGrid::InsertEmptyRow(int row) {
    // The new row gets real items, so its flags follow namesReadOnly_ and Name and Value read as
    // empty.
    insertRow(row);
    setItem(row, NameColumn, MakeItem({}, NameColumn));
    setItem(row, ValueColumn, MakeItem({}, ValueColumn));
}

void TNameValueGrid::SwapRows(int a, int b) {
    for (int column : {NameColumn, ValueColumn}) {
        // takeItem detaches without deleting. Both items are taken before either is set back, so
        // setItem never deletes an item that is still needed.
        QTableWidgetItem* first = takeItem(a, column);
        QTableWidgetItem* second = takeItem(b, column);
        setItem(a, column, second);
        setItem(b, column, first);
    }
}

void TNameValueGrid::CommitEdit() {
    if (state() != QAbstractItemView::EditingState) return;
    QWidget* editor = QApplication::focusWidget();
    // The open editor is a child of the viewport. If the focus is elsewhere, there is nothing to
    // commit.
    if (!editor || editor->parentWidget() != viewport()) return;
    commitData(editor);
    // NoHint ends the edit without moving to another cell.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TNameValueGrid::FocusCell(int row, int column) {
    // The grid takes the focus even when the row is out of range; only selecting the row is
    // skipped.
    setFocus(Qt::OtherFocusReason);
    if (row < 0 || row >= rowCount()) return;
    setCurrentCell(row, column);
    scrollToItem(item(row, column));
}

void TNameValueGrid::SetEmptyHint(const QString& hint) {
    emptyHint_ = hint;
    viewport()->update();
}

void TNameValueGrid::paintEvent(QPaintEvent* event) {
    QTableWidget::paintEvent(event);
    // The hint is drawn after the base paint, on top of the empty viewport, and only when there
    // are no rows and a hint is set.
    if (rowCount() > 0 || emptyHint_.isEmpty()) return;
    QPainter painter(viewport());
    // The window's font is used rather than the grid's own font, which callers may set to a
    // formula font.
    painter.setFont(window()->font());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect(), Qt::AlignCenter | Qt::TextWordWrap, emptyHint_);
}
