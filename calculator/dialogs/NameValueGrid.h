// The two-column table of the abbreviation and custom atomic-weight editors: a title row, then
// one name and value per row.
#pragma once

#include "GridRows.h"

#include <QHeaderView>
#include <QTableWidget>

// The title row: button-face cells with the titles in "宋体" 9 pt, 18 px high.
class TTitleRow : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int Height = 18;

    explicit TTitleRow(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

class TNameValueGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int NameColumn = 0;
    static constexpr int ValueColumn = 1;

    TNameValueGrid(const QString& nameTitle, const QString& valueTitle, QWidget* parent = nullptr);

    // Names cannot be edited (the weight editor's element symbols).
    void SetNamesReadOnly(bool readOnly);

    TGridRows Rows() const;
    void SetRows(const TGridRows& rows);
    QStringList Names() const;

    QString Name(int row) const;
    QString Value(int row) const;

    // An empty row before row (at the end when row is the row count).
    void InsertEmptyRow(int row);
    void SwapRows(int a, int b);

    // Ends an edit in progress and keeps what was typed, so a command sees the cell's new text.
    void CommitEdit();
    // Gives the grid the focus with the cell current and in view.
    void FocusCell(int row, int column);

    // Shown in the grid while it has no rows, so the user learns how to add one.
    void SetEmptyHint(const QString& hint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTableWidgetItem* MakeItem(const QString& text, int column) const;
    bool namesReadOnly_ = false;
    QString emptyHint_;
};
