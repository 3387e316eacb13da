// Isotope masses and natural abundances of elements 1..111 (generated table, constant data).
#pragma once

#include "elements.h"

namespace chem {

struct TIsotope {
    int MassNumber;
    double Mass;      // u
    double Abundance; // natural abundance as a fraction; 0 for isotopes not found in nature
};

// A run of consecutive table entries.
struct TIsotopeRange {
    const TIsotope* Begin = nullptr;
    const TIsotope* End = nullptr;
    const TIsotope* begin() const { return Begin; }
    const TIsotope* end() const { return End; }
    int size() const { return static_cast<int>(End - Begin); }
    bool empty() const { return Begin == End; }
};

// The table: for element e, entries IsotopeOffsets[e] .. IsotopeOffsets[e + 1] - 1 of
// IsotopeData, in increasing mass number. Slot 0 has none.
extern const TIsotope IsotopeData[];
extern const int IsotopeOffsets[SlotCount + 1];
extern const int IsotopeDataCount;
// The package and version the table was generated from.
extern const char* const IsotopeDataSource;

// Every isotope of element e with a known mass (empty outside 1..111).
TIsotopeRange KnownIsotopes(int element);

// True when element e occurs in nature with a known isotopic composition.
bool HasNaturalComposition(int element);

// The isotope of element e with this mass number, or nullptr.
const TIsotope* FindIsotope(int element, int massNumber);

// The isotope of element e with the largest natural abundance (the lower mass number on a tie),
// or nullptr when the element has no natural composition.
const TIsotope* MostAbundantIsotope(int element);

} // namespace chem
