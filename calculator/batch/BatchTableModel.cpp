/*
 * Holds the batch rows, three UTF-8 strings each, and serves them to Qt's views as a flat table of
 * three columns. Each change is wrapped in Qt's begin and end notifications so attached views and
 * selections follow it. HeaderText supplies the column titles both to the view and to the saved
 * file. RowText builds the clipboard form and FileText the saved form, each cell followed by a TAB
 * and each line by CR LF.
 */
#include "BatchTableModel.h"

namespace {

// Column 0 maps to Formula, column 1 to Condensed, and any other column to Weight.
const std::string& Cell(const TBatchRow& row, int column) {
    switch (column) {
    case 0:
        return row.Formula;
    case 1:
        return row.Condensed;
    default:
        return row.Weight;
    }
}

} // namespace

TBatchTableModel::TBatchTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Only the invisible root has rows or columns, as a flat table must report to Qt.
int TBatchTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : RowCount();
}

int TBatchTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TBatchTableModel::data(const QModelIndex& index, int role) const {
    // Only display text is given. A row beyond the end, such as one from a stale index, gets an
    // empty QVariant.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= RowCount()) return {};
    return QString::fromStdString(Cell(Row(index.row()), index.column()));
}

QString TBatchTableModel::HeaderText(int column) {
    switch (column) {
    case 0:
        return QStringLiteral("分子式");
    case 1:
        return QStringLiteral("最简式");
    default:
        return QStringLiteral("式量");
    }
}

QVariant TBatchTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return HeaderText(section);
    // Rows have no header text of their own.
    return QString();
}

void TBatchTableModel::AppendRows(std::vector<TBatchRow>&& rows) {
    // Returning early means an empty range is never announced to beginInsertRows.
    if (rows.empty()) return;
    const int first = RowCount();
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
    // An empty table takes over the whole vector by a move instead of moving its rows across one
    // by one.
    if (rows_.empty()) {
        rows_ = std::move(rows);
    } else {
        rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()),
                     std::make_move_iterator(rows.end()));
    }
    endInsertRows();
}

void TBatchTableModel::RemoveRow(int row) {
    if (row < 0 || row >= RowCount()) return;
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void TBatchTableModel::Clear() {
    beginResetModel();
    rows_.clear();
    rows_.shrink_to_fit(); // a large table gives its memory back
    endResetModel();
}

void TBatchTableModel::MoveRow(int from, int to) {
    // Moves to the same place or out of range are ignored. Example: moving row 0 to 2 in A, B, C
    // tells Qt the destination 3, then erases A and inserts it at 2, giving B, C, A.
    if (from == to || from < 0 || to < 0 || from >= RowCount() || to >= RowCount()) return;
    // Qt counts the destination before the move: one further down when moving down.
    if (!beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to)) return;
    TBatchRow moved = std::move(rows_[static_cast<size_t>(from)]);
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, std::move(moved));
    endMoveRows();
}

QString TBatchTableModel::RowText(int row) const {
    QString text;
    // The row must exist, because Row indexes the vector directly.
    for (int c = 0; c < ColumnCount; ++c) text += QString::fromStdString(Cell(Row(row), c)) + u'\t';
    return text + QLatin1String("\r\n");
}

QByteArray TBatchTableModel::FileText() const {
    QByteArray out;
    // The 32 bytes cover the header line: 24 bytes of UTF-8 text plus three TABs and CR LF make
    // 29. Each row adds its cells plus 5 bytes for three TABs and CR LF, so one allocation is
    // enough.
    size_t size = 32;
    for (const TBatchRow& row : rows_)
        size += row.Formula.size() + row.Condensed.size() + row.Weight.size() + 5;
    out.reserve(static_cast<qsizetype>(size));
    for (int c = 0; c < ColumnCount; ++c) out += HeaderText(c).toUtf8() + '\t';
    out += "\r\n";
    for (const TBatchRow& row : rows_) {
        for (int c = 0; c < ColumnCount; ++c) {
            const std::string& cell = Cell(row, c);
            // The cells are already UTF-8 and are appended as bytes, without a conversion through
            // QString.
            out.append(cell.data(), static_cast<qsizetype>(cell.size()));
            out += '\t';
        }
        out += "\r\n";
    }
    return out;
}
