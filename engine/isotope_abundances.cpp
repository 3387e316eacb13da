/*
 * Looks up isotopes in the constant table. KnownIsotopes slices an element's entries by
 * IsotopeOffsets, and the other lookups scan that slice linearly.
 */
#include "isotope_abundances.h"

namespace chem {

TIsotopeRange KnownIsotopes(int element) {
    if (element < 1 || element > ElementCount) return {};
    return {IsotopeData + IsotopeOffsets[element], IsotopeData + IsotopeOffsets[element + 1]};
}

bool HasNaturalComposition(int element) {
    return MostAbundantIsotope(element) != nullptr;
}

const TIsotope* FindIsotope(int element, int massNumber) {
    for (const TIsotope& isotope : KnownIsotopes(element))
        if (isotope.MassNumber == massNumber) return &isotope;
    return nullptr;
}

const TIsotope* MostAbundantIsotope(int element) {
    const TIsotope* best = nullptr;
    for (const TIsotope& isotope : KnownIsotopes(element))
        if (isotope.Abundance > 0 && (!best || isotope.Abundance > best->Abundance))
            best = &isotope;
    return best;
}

} // namespace chem
