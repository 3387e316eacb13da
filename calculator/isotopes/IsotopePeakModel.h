// The peaks of the isotope window's table: m/z with 5 decimals, relative intensity in percent
// with 4, and the peak's share of the whole pattern.
#pragma once

#include "isotope_pattern.h"

#include <QAbstractTableModel>

#include <vector>

class TIsotopePeakModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { ColumnMZ, ColumnRelative, ColumnFraction, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void SetPeaks(std::vector<chem::TIsotopePeak> peaks);
    const std::vector<chem::TIsotopePeak>& Peaks() const { return peaks_; }

    // The cell texts, as shown and as copied.
    static QString CellText(const chem::TIsotopePeak& peak, int column);
    static QString HeaderText(int column);

    // The header line and the given rows (all when rows is empty), in increasing row order:
    // cells separated by TAB, every line ended by CR LF.
    QString TabSeparated(QList<int> rows = {}) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<chem::TIsotopePeak> peaks_;
};
