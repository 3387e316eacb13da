/*
 * Holds the peaks behind the isotope table and replaces them wholesale through SetPeaks. Both the
 * view and the clipboard text go through CellText and HeaderText, so copied text matches the cells
 * exactly.
 */
#include "IsotopePeakModel.h"

#include <algorithm>

void TIsotopePeakModel::SetPeaks(std::vector<chem::TIsotopePeak> peaks) {
    // A model reset makes attached views drop their selection and query rows, columns and data
    // again.
    beginResetModel();
    peaks_ = std::move(peaks);
    endResetModel();
}

QString TIsotopePeakModel::CellText(const chem::TIsotopePeak& peak, int column) {
    switch (column) {
    case ColumnMZ:
        // Five decimals always, so 12 becomes "12.00000".
        return QString::number(peak.MZ, 'f', 5);
    case ColumnRelative:
        return QString::number(peak.Relative, 'f', 4);
    case ColumnFraction:
        // Eight decimals: the smallest peaks shown of a large protein hold a few millionths.
        return QString::number(peak.Fraction, 'f', 8);
    default:
        return QString();
    }
}

QString TIsotopePeakModel::HeaderText(int column) {
    switch (column) {
    case ColumnMZ:
        return QStringLiteral("m/z");
    case ColumnRelative:
        return QStringLiteral("相对强度(%)");
    case ColumnFraction:
        return QStringLiteral("比例");
    default:
        return QString();
    }
}

// The rows are sorted and duplicates removed, and any row outside the list is skipped. With five
// peaks, rows {3, 1, 3, 99} give the header line, then row 1, then row 3.
QString TIsotopePeakModel::TabSeparated(QList<int> rows) const {
    if (rows.isEmpty())
        for (int row = 0; row < static_cast<int>(peaks_.size()); ++row) rows.append(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QString text;
    for (int column = 0; column < ColumnCount; ++column)
        text += (column ? QStringLiteral("\t") : QString()) + HeaderText(column);
    text += QLatin1String("\r\n");
    for (const int row : rows) {
        if (row < 0 || row >= static_cast<int>(peaks_.size())) continue;
        for (int column = 0; column < ColumnCount; ++column)
            text += (column ? QStringLiteral("\t") : QString()) +
                    CellText(peaks_[static_cast<std::size_t>(row)], column);
        text += QLatin1String("\r\n");
    }
    return text;
}

int TIsotopePeakModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(peaks_.size());
}

int TIsotopePeakModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TIsotopePeakModel::data(const QModelIndex& index, int role) const {
    // Out-of-range rows return an empty variant rather than reading past the list.
    if (!index.isValid() || index.row() >= static_cast<int>(peaks_.size())) return QVariant();
    if (role == Qt::DisplayRole)
        return CellText(peaks_[static_cast<std::size_t>(index.row())], index.column());
    // Numbers are right-aligned so decimal places line up down a column.
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

QVariant TIsotopePeakModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QVariant();
    if (orientation == Qt::Horizontal) return HeaderText(section);
    // Vertical header sections are row numbers counted from 1.
    return section + 1;
}
