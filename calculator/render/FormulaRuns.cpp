/*
 * Maps each run role to its display colour, and gathers the runs reported by ForEachFormulaRun
 * into a list for callers that need all of them at once.
 */
#include "FormulaRuns.h"

QColor RoleColour(TRunRole role) {
    switch (role) {
    case TRunRole::Count:
        return QColor(0, 0, 255);
    case TRunRole::IsotopeMass:
        return QColor(255, 0, 0);
    case TRunRole::Coefficient:
        return QColor(0, 128, 0);
    case TRunRole::Plain:
        break;
    }
    return QColor();
}

QVector<TFormulaRun> SplitFormulaRuns(const QString& text) {
    QVector<TFormulaRun> runs;
    ForEachFormulaRun(text, [&runs](const TFormulaRun& run) { runs.push_back(run); });
    return runs;
}
