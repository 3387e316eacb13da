#include "FormulaRuns.h"

QVector<TFormulaRun> SplitFormulaRuns(const QString& text) {
    QVector<TFormulaRun> runs;
    ForEachFormulaRun(text, [&runs](const TFormulaRun& run) { runs.push_back(run); });
    return runs;
}
