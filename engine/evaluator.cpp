#include "evaluator.h"

#include "fast_paths.h"

#include <cstdint>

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
    // Adding a zero changes nothing (the sum starts at +0 and can never become -0), so only the
    // slots that hold something are added, still in element order: a chain of 111 dependent
    // additions would cost more than finding those few slots.
    const TElementMask present = NonZeroSlots(values);
    double sum = 0;
    for (int w = 0; w < 2; ++w)
        for (std::uint64_t bits = present.Bits[w]; bits; bits &= bits - 1)
            sum = sum + values[w * 64 + __builtin_ctzll(bits)];
    return sum;
}

TElementMask NonZeroSlots(const TElementCounts& values) {
    TElementMask mask;
    for (int e = 1; e < SlotCount; ++e) // no branches: the compiler vectorises this
        mask.Bits[e >> 6] |= static_cast<std::uint64_t>(values[e] != 0) << (e & 63);
    return mask;
}

} // namespace chem
