#include "GridHeaders.h"

#include "FormulaFonts.h"

#include <QFontInfo>
#include <QPainter>
#include <QStyleOption>

QColor GridLineColour(const QWidget* table) {
    QStyleOption option;
    option.initFrom(table);
    const int hint = table->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, table);
    return QColor::fromRgba(static_cast<QRgb>(hint));
}

void PaintHeaderCell(QPainter& painter, const QRect& rect, const QString& text,
                     const QPalette& palette, const QColor& gridColour) {
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, palette.color(QPalette::Button));
    painter.setPen(gridColour);
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    const QFont font = ChineseUiPointFont(9);
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::WindowText));
    // The text's top is 4 px down as SimSun measures it (ascent 0.859 em). The CJK faces that
    // stand in for it elsewhere have a much taller ascent, which would push the characters
    // through the bottom of the 18 px row.
    const int ascent = qRound(QFontInfo(font).pixelSize() * 0.859);
    painter.drawText(rect.left() + 1, rect.top() + 4 + ascent, text);
    painter.restore();
}

TGridHeaderRow::TGridHeaderRow(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void TGridHeaderRow::setModel(QAbstractItemModel* model) {
    if (this->model()) disconnect(this->model(), nullptr, this, nullptr);
    QHeaderView::setModel(model);
    if (!model) return;
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& topLeft) {
        if (topLeft.row() == 0) viewport()->update();
    });
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, [this] { viewport()->update(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { viewport()->update(); });
}

QSize TGridHeaderRow::sizeHint() const {
    return QSize(length(), Height);
}

void TGridHeaderRow::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    QString text;
    if (model() && model()->rowCount() > 0)
        text = model()->index(0, logicalIndex).data().toString();
    const QWidget* table = parentWidget() ? parentWidget() : this;
    PaintHeaderCell(*painter, rect, text, palette(), GridLineColour(table));
}

TRowGripHeader::TRowGripHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

QSize TRowGripHeader::sizeHint() const {
    return QSize(Width, length());
}

void TRowGripHeader::paintSection(QPainter* painter, const QRect& rect, int) const {
    const QWidget* table = parentWidget() ? parentWidget() : this;
    PaintHeaderCell(*painter, rect, QString(), palette(), GridLineColour(table));
}
