#include "CandidateItemDelegate.h"

#include "FormulaFonts.h"
#include "FormulaPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace {

constexpr int Gap = 16;        // between the formula and its weight
constexpr int RightMargin = 6; // the weight's distance from the item's right edge
constexpr int FormulaPixels = 16;

QFont WeightFont() {
    return FormulaFont(FormulaPixels);
}

} // namespace

const QColor TCandidateItemDelegate::WeightColour(128, 128, 128);
const QColor TCandidateItemDelegate::CautionColour(200, 80, 0);
const QColor TCandidateItemDelegate::CautionBackground(255, 236, 210);

int TCandidateItemDelegate::EstimateWidth(const QString& formula, const QString& weight) {
    const int width = EstimateFormulaRuns(formula);
    if (weight.isEmpty()) return width;
    return width + Gap + QFontMetrics(WeightFont()).horizontalAdvance(weight) + RightMargin;
}

int TCandidateItemDelegate::EstimateWidest(const QStringList& formulas, const QString& weight) {
    int widest = 0;
    for (const QString& formula : formulas) widest = std::max(widest, EstimateFormulaRuns(formula));
    return widest + EstimateWidth(QString(), weight); // the weight measured once
}

void TCandidateItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const bool highlighted = IsHighlighted(option, index);
    const bool caution = index.data(CautionRole).toBool();
    const QPalette palette = ItemPalette(option);
    painter->save();
    painter->fillRect(option.rect, caution && !highlighted
                                       ? CautionBackground
                                       : Background(option, index, highlighted));
    const QString formula = index.data().toString();
    const int formulaWidth = DrawFormulaRuns(*painter, option.rect, formula, highlighted, palette);
    const QString weight = index.data(WeightRole).toString();
    if (!weight.isEmpty()) {
        const QFont font = WeightFont();
        painter->setFont(font);
        const int width = QFontMetrics(font).horizontalAdvance(weight);
        // At the right edge, or after a formula that reaches it (an estimate: measuring a
        // 20,000-character reading on every paint would hold the window).
        const int left = std::max(option.rect.right() - RightMargin - width,
                                  option.rect.left() + 1 + formulaWidth + Gap);
        const QRect place(left, option.rect.top(), width + 1, option.rect.height());
        painter->setClipRect(option.rect);
        if (caution) {
            // A badge that stays visible on the selection's colour too: the preselected reading
            // may be the doubtful one (HNo3 for "hno3").
            painter->fillRect(place.adjusted(-3, 4, 3, -4), CautionColour);
            painter->setPen(Qt::white);
        } else {
            painter->setPen(highlighted ? palette.color(QPalette::HighlightedText) : WeightColour);
        }
        painter->drawText(place, Qt::AlignLeft | Qt::AlignVCenter, weight);
    }
    if (option.state & QStyle::State_HasFocus) DrawFocus(painter, option);
    painter->restore();
}

QSize TCandidateItemDelegate::sizeHint(const QStyleOptionViewItem&,
                                       const QModelIndex& index) const {
    return QSize(EstimateWidth(index.data().toString(), index.data(WeightRole).toString()) + 2,
                 ItemHeight);
}
