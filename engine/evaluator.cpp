#include "evaluator.h"

#include "fast_paths.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace chem {

double CalcFormulaWeight(std::string_view text) {
    double weight = 0;
    if (fast::TryCalcFormulaWeight(text, weight)) return weight;
    return literal::CalcFormulaWeight(text);
}

void CountElements(std::string_view text, TElementCounts& counts, TElementCounts& masses) {
    if (!fast::TryCountElements(text, counts, masses)) literal::CountElements(text, counts, masses);
}

bool CountValidFormula(std::string_view text, TElementCounts& counts, TElementCounts& masses) {
    // The single-pass reader accepts only texts in which every sub-check finds nothing wrong.
    return fast::TryCountElements(text, counts, masses);
}

double SumElementValues(const TElementCounts& values) {
    // Adding a zero changes nothing (the sum starts at +0 and can never become -0), so only the
    // slots that hold something are added, still in element order: a chain of 111 dependent
    // additions would cost more than finding those few slots.
    const TElementMask present = NonZeroSlots(values);
    double sum = 0;
    present.ForEach([&](int e) { sum = sum + values[e]; });
    return sum;
}

TElementMask NonZeroSlots(const TElementCounts& values) {
    TElementMask mask;
#if defined(__SSE2__)
    // Two slots per comparison; "not equal" is true for NaN, as != is.
    const __m128d zero = _mm_setzero_pd();
    for (int e = 0; e < SlotCount; e += 2) {
        const int bits = _mm_movemask_pd(_mm_cmpneq_pd(_mm_loadu_pd(&values[e]), zero));
        mask.Bits[e >> 6] |= static_cast<std::uint64_t>(bits) << (e & 63);
    }
    mask.Bits[0] &= ~std::uint64_t(1); // slot 0 belongs to no element
#else
    for (int e = 1; e < SlotCount; ++e)
        mask.Bits[e >> 6] |= static_cast<std::uint64_t>(values[e] != 0) << (e & 63);
#endif
    return mask;
}

} // namespace chem
