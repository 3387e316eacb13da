// The composition table: one row per element (and per short name) with its atom count, mass and
// mass fraction, under a header row. Shared by the main, history and batch windows.
//
// Rows and columns are addressed by where they stand on screen ("visual" positions): the user
// may drag columns (by their header) and rows (by the grip in front of them), and everything the
// grid writes or copies follows what the user sees. Row 0 is the header row; it always stands
// first and is shown by the header view.
#pragma once

#include <QStringList>
#include <QTableWidget>
#include <QVector>

class QAction;
class QMenu;

class TCompositionGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 4;
    static constexpr int DefaultColumnWidth = 100;
    static constexpr int RowHeight = 27;

    explicit TCompositionGrid(QWidget* parent = nullptr);

    // Column widths by position, as saved in the settings.
    void SetColumnWidths(const int widths[ColumnCount]);
    void GetColumnWidths(int widths[ColumnCount]) const;

    // Cell text by position; row 0 is the header row.
    QString CellText(int row, int column) const;
    void SetCellText(int row, int column, const QString& text);

    // The header texts in row 0 and the given rows after it (each up to four cells); rows
    // beyond them are removed.
    void SetContentRows(const QVector<QStringList>& rows);

    // The selected range, each cell followed by TAB and each row by CR LF (the current cell
    // alone when nothing is selected; empty when there is no current cell either).
    QString SelectionText() const;
    // Every row (from row 1 without the header), each cell right-aligned in 25 characters (a
    // longer text kept whole), each row followed by CR LF.
    QString AllText(bool withHeader) const;
    // The current cell's text; false when there is none or it is in row 0 or column 0.
    bool FocusedCellText(QString& text) const;

    // Copy commands; each replaces the clipboard with plain text, except S1 and N8 when they
    // have no cell to copy.
    QAction* S1; // "复制选择内容到剪贴板(&S)", also Ctrl+C
    QAction* N6; // "复制全部内容到剪贴板（含表头）(&A)"
    QAction* N7; // "复制全部内容到剪贴板（不含表头）(&B)"
    QAction* N8; // "仅仅复制一个单元格到剪贴板(&C)"
    QMenu* popGrid;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    static bool IsCopyKey(const QKeyEvent* event);
    int LogicalRow(int row) const;
    int LogicalColumn(int column) const;
    void KeepHeaderRowFirst();
    void ShowRowsAfterHeader(int last);
    void CopyText(const QString& text) const;
};
