// The rows of the batch table: the formula as read, its condensed formula and its weight, kept
// as compact UTF-8 texts; the view asks only for the rows it shows.
#pragma once

#include <QAbstractTableModel>
#include <QByteArray>

#include <string>
#include <vector>

struct TBatchRow {
    std::string Formula;   // exactly as read from the file (short names not expanded)
    std::string Condensed; // computed at load time
    std::string Weight;
};

class TBatchTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 3;

    explicit TBatchTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const TBatchRow& Row(int row) const { return rows_[static_cast<size_t>(row)]; }
    int RowCount() const { return static_cast<int>(rows_.size()); }

    void AppendRows(std::vector<TBatchRow>&& rows);
    void RemoveRow(int row);
    void Clear();
    // Moves one row so that it stands at position to (as the user drags it).
    void MoveRow(int from, int to);

    // A row's cells, each followed by a TAB, and CR LF.
    QString RowText(int row) const;
    // The saved table: the header line and every row, each cell followed by a TAB and each line
    // by CR LF; UTF-8 without byte-order mark.
    QByteArray FileText() const;

    // The header texts "分子式", "最简式", "式量".
    static QString HeaderText(int column);

private:
    std::vector<TBatchRow> rows_;
};
