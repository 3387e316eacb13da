// The two header views of the composition grid. The header row (row 0 of the table) is shown by
// the horizontal header, so it stays in view while scrolling and its sections are what the user
// drags to move or resize columns; a narrow grip column lets the user drag rows.
#pragma once

#include <QHeaderView>

// Draws one cell of the header row: button-face background, grid lines, the text in the window
// text colour 1 px from the left and 4 px from the top, in "宋体" 9 pt, ending in "…" where the
// cell is too narrow for it (HeaderShownText).
void PaintHeaderCell(QPainter& painter, const QRect& rect, const QString& text,
                     const QPalette& palette, const QColor& gridColour);

// What a header cell of the given width shows of text; the width that shows it whole.
QString HeaderShownText(const QString& text, int cellWidth);
int HeaderTextWidth(const QString& text);

// Shows the texts of the model's row 0 as the column headers; 18 px high.
class TGridHeaderRow : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int Height = 18;

    explicit TGridHeaderRow(QWidget* parent = nullptr);
    void setModel(QAbstractItemModel* model) override;
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    // What fitting a column to its contents takes for the header text (a double click on the
    // divider).
    QSize sectionSizeFromContents(int logicalIndex) const override;
    // A header text cut short shows whole in a tooltip.
    bool viewportEvent(QEvent* event) override;

private:
    QString SectionText(int logicalIndex) const;
};

// Blank handles in front of the rows; dragging one moves its row.
class TRowGripHeader : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int Width = 12;

    explicit TRowGripHeader(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

// The colour of the table's grid lines, for cells drawn outside the table's own painting.
QColor GridLineColour(const QWidget* table);
