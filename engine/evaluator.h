// Formula weight and per-element counts and masses.
#pragma once

#include "elements.h"

#include <cstdint>
#include <string_view>

namespace chem {

using TElementCounts = std::array<double, SlotCount>;

double CalcFormulaWeight(std::string_view text);
void CountElements(std::string_view text, TElementCounts& counts, TElementCounts& masses);
double SumElementValues(const TElementCounts& values);

// CheckFormula and CountElements in one reading, for the texts they accept at once: true, with
// counts and masses as CountElements gives them, only when CheckFormula gives 0. False tells
// nothing about the text: ask CheckFormula.
bool CountValidFormula(std::string_view text, TElementCounts& counts, TElementCounts& masses);

// The slots 1..111 that are not zero, as bits (slot e is bit e % 64 of word e / 64).
struct TElementMask {
    std::uint64_t Bits[2] = {0, 0};
    bool Has(int e) const { return (Bits[e >> 6] >> (e & 63)) & 1; }
    void Set(int e) { Bits[e >> 6] |= std::uint64_t(1) << (e & 63); }
    // f(e) for each slot in the mask, in increasing order.
    template <class F> void ForEach(F f) const {
        for (int w = 0; w < 2; ++w)
            for (std::uint64_t bits = Bits[w]; bits; bits &= bits - 1)
                f(w * 64 + __builtin_ctzll(bits));
    }
};
TElementMask NonZeroSlots(const TElementCounts& values);

} // namespace chem
