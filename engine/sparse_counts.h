// Per-element values of one level of an evaluation, touching only the elements present.
#pragma once

#include "evaluator.h"

#include <cstdint>
#include <vector>

namespace chem {

// Only slots marked as touched can be non-zero, so adding and scaling visit just those: the
// results are the same to the last bit as sweeping all 111 slots, since untouched slots stay
// exactly 0 (0 + x = x, and 0 x a finite multiplier = 0). Untouched slots always hold 0, so
// marking a slot needs no test; whoever empties an accumulator zeroes the slots it used.
struct TSparseCounts {
    double Count[SlotCount] = {};
    double Mass[SlotCount] = {};
    TElementMask Touched;

    void Clear() {
        ForEach([this](int e) { Count[e] = Mass[e] = 0; });
        Touched = {};
    }
    void Touch(int e) { Touched.Set(e); }
    template <class F> void ForEach(F f) const { Touched.ForEach(f); }
    // One unit of element e: multiplier atoms of the given mass.
    void AddUnit(int e, double mass, double multiplier) {
        Touch(e);
        Mass[e] = Mass[e] + multiplier * mass;
        Count[e] = Count[e] + 1 * multiplier;
    }
    // this += other x factor, slot by slot
    void AddScaled(const TSparseCounts& other, double factor) {
        other.ForEach([&](int e) {
            Touch(e);
            Count[e] = Count[e] + other.Count[e] * factor;
            Mass[e] = Mass[e] + other.Mass[e] * factor;
        });
    }
    // target += this x factor, slot by slot, leaving this empty.
    void MoveScaledTo(TSparseCounts& target, double factor) {
        ForEach([&](int e) {
            target.Touch(e);
            target.Count[e] = target.Count[e] + Count[e] * factor;
            target.Mass[e] = target.Mass[e] + Mass[e] * factor;
            Count[e] = Mass[e] = 0;
        });
        Touched = {};
    }
    void CopyTo(TElementCounts& counts, TElementCounts& masses) const {
        ForEach([&](int e) {
            counts[e] = Count[e];
            masses[e] = Mass[e];
        });
    }
};

// Two accumulators per nesting level (the component being read and the whole level), kept
// between calls so that no evaluation allocates.
struct TCountLevel {
    TSparseCounts Component;
    TSparseCounts All;
};

// The level at depth; the reference stays valid until a deeper level is first asked for.
inline TCountLevel& CountLevelAt(size_t depth) {
    static std::vector<TCountLevel> levels(8);
    if (levels.size() <= depth) levels.resize(depth + 1);
    return levels[depth];
}

} // namespace chem
