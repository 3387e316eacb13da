#include "evaluator.h"

#include "fast_paths.h"

namespace chem {

double CalcFormulaWeight(std::string_view text) {
    double weight = 0;
    if (fast::TryCalcFormulaWeight(text, weight)) return weight;
    return literal::CalcFormulaWeight(text);
}

void CountElements(std::string_view text, TElementCounts& counts, TElementCounts& masses) {
    if (!fast::TryCountElements(text, counts, masses)) literal::CountElements(text, counts, masses);
}

double SumElementValues(const TElementCounts& values) {
    double sum = 0;
    for (int e = 1; e < SlotCount; ++e) sum = sum + values[e];
    return sum;
}

} // namespace chem
