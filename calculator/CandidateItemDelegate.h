// The candidate list's items: the reading drawn as a formula, its weight at the right in grey,
// and a reading that holds an element past bismuth (HNo3 for "hno3") in a caution colour, so a
// wrong reading shows at a glance.
#pragma once

#include "FormulaItemDelegate.h"

#include <QStringList>

class TCandidateItemDelegate : public TFormulaItemDelegate {
    Q_OBJECT
public:
    static constexpr int WeightRole = Qt::UserRole + 1;    // QString, empty when none
    static constexpr int CautionRole = Qt::UserRole + 2;   // bool
    static constexpr int DescribedRole = Qt::UserRole + 3; // the two above are set
    static const QColor WeightColour;
    static const QColor CautionColour;
    static const QColor CautionBackground;

    using TFormulaItemDelegate::TFormulaItemDelegate;

    // The width the item needs: the formula, a gap and the weight.
    static int EstimateWidth(const QString& formula, const QString& weight);
    // The widest of those for several formulas, each beside a weight of the same text.
    static int EstimateWidest(const QStringList& formulas, const QString& weight);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
