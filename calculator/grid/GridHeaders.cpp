/*
 * Draws the composition grid's two header views and measures header text. PaintHeaderCell draws
 * both: TGridHeaderRow passes it each column's text from the model's row 0, and TRowGripHeader
 * passes empty text. HeaderTextWidth and HeaderShownText share one font and the same margins, so
 * fitting a column by double click, eliding while painting and the cut-text tooltip all agree on
 * where text stops fitting. TGridHeaderRow watches the model's data signals itself, because its
 * texts are ordinary table data in row 0 rather than header data.
 */
#include "GridHeaders.h"

#include "FormulaFonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QStyleOption>
#include <QToolTip>

QColor GridLineColour(const QWidget* table) {
    QStyleOption option;
    option.initFrom(table);
    // The style hint comes back as an int carrying an RGBA value, so it is cast to QRgb to keep
    // the alpha.
    const int hint = table->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, table);
    return QColor::fromRgba(static_cast<QRgb>(hint));
}

namespace {

// Header texts keep to their cells as the grid's cells do: 1 px in, 4 px clear of the right edge.
constexpr int TextLeft = 1;
constexpr int TextGap = 4;

} // namespace

// Example: a text 40 px wide needs 1 + 40 + 4 = 45 px.
int HeaderTextWidth(const QString& text) {
    return TextLeft + QFontMetrics(ChineseUiPointFont(9)).horizontalAdvance(text) + TextGap;
}

QString HeaderShownText(const QString& text, int cellWidth) {
    // With that 40 px text, a 45 px cell shows it whole, while a 44 px cell elides it into 39 px;
    // std::max keeps the width at zero in cells narrower than the 5 px of margins.
    if (HeaderTextWidth(text) <= cellWidth) return text;
    return QFontMetrics(ChineseUiPointFont(9))
        .elidedText(text, Qt::ElideRight, std::max(cellWidth - TextLeft - TextGap, 0));
}

void PaintHeaderCell(QPainter& painter, const QRect& rect, const QString& text,
                     const QPalette& palette, const QColor& gridColour) {
    // The header view reuses one painter for every section, so save and restore keep this
    // section's clip, pens and font from reaching the next one.
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, palette.color(QPalette::Button));
    painter.setPen(gridColour);
    // Only the right and bottom lines are drawn, so adjoining cells never draw the line between
    // them twice.
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    const QFont font = ChineseUiPointFont(9);
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::WindowText));
    // The text's top is 4 px down as SimSun measures it (ascent 0.859 em). The CJK faces that
    // stand in for it elsewhere have a much taller ascent, which would push the characters
    // through the bottom of the 18 px row.
    const int ascent = qRound(QFontInfo(font).pixelSize() * 0.859);
    // The cell's width without its grid line on the right.
    painter.drawText(rect.left() + TextLeft, rect.top() + 4 + ascent,
                     HeaderShownText(text, rect.width() - 1));
    painter.restore();
}

TGridHeaderRow::TGridHeaderRow(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void TGridHeaderRow::setModel(QAbstractItemModel* model) {
    // Drops every connection from the previous model to this view, including the lambdas below, so
    // an old model can no longer trigger repaints.
    if (this->model()) disconnect(this->model(), nullptr, this, nullptr);
    QHeaderView::setModel(model);
    if (!model) return;
    // Only the first row of the changed range is checked: an edit in row 0 repaints the header,
    // while an edit in row 1 does not.
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& topLeft) {
        if (topLeft.row() == 0) viewport()->update();
    });
    // Inserting or removing rows can move different text into row 0, so the header repaints either
    // way.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, [this] { viewport()->update(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { viewport()->update(); });
}

QSize TGridHeaderRow::sizeHint() const {
    return QSize(length(), Height);
}

QString TGridHeaderRow::SectionText(int logicalIndex) const {
    // Empty text when there are no rows, so painting or measuring never reads an invalid index.
    if (!model() || model()->rowCount() == 0) return QString();
    return model()->index(0, logicalIndex).data().toString();
}

void TGridHeaderRow::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // The table's grid line colour is used, so the header's lines match those of its cells.
    const QWidget* table = parentWidget() ? parentWidget() : this;
    PaintHeaderCell(*painter, rect, SectionText(logicalIndex), palette(), GridLineColour(table));
}

QSize TGridHeaderRow::sectionSizeFromContents(int logicalIndex) const {
    // Example: a text 40 px wide gives 46 px, which HeaderShownText at 46 - 1 shows whole.
    return QSize(HeaderTextWidth(SectionText(logicalIndex)) + 1, Height); // and its grid line
}

bool TGridHeaderRow::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QHeaderView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int logical = logicalIndexAt(help->pos());
    const QString text = logical < 0 ? QString() : SectionText(logical);
    // The width minus one matches what paintSection passes, so a tooltip appears exactly when the
    // painted text ends in "…"; the section rectangle hides the tooltip once the pointer leaves
    // that section.
    if (logical >= 0 && HeaderShownText(text, sectionSize(logical) - 1) != text) {
        const QRect section(sectionViewportPosition(logical), 0, sectionSize(logical), height());
        QToolTip::showText(help->globalPos(), text, viewport(), section);
    } else {
        QToolTip::hideText();
    }
    // Both branches count as handled, so the base view never shows a tooltip of its own.
    return true;
}

TRowGripHeader::TRowGripHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

QSize TRowGripHeader::sizeHint() const {
    return QSize(Width, length());
}

void TRowGripHeader::paintSection(QPainter* painter, const QRect& rect, int) const {
    const QWidget* table = parentWidget() ? parentWidget() : this;
    PaintHeaderCell(*painter, rect, QString(), palette(), GridLineColour(table));
}
