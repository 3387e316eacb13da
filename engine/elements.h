// Element data, the five atomic-weight sets and the symbol lookup.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace chem {

constexpr int ElementCount = 111; // H (1) .. Rg (111)
constexpr int SlotCount = 112;    // slot 0 belongs to no element
constexpr int WeightSetCount = 5;

using TWeightRow = std::array<double, SlotCount>;

// Slot e = symbol of element e; slot 0 is empty.
extern const std::array<std::string_view, SlotCount> ElementSymbols;

// 0 custom, 1 precise, 2 rough, 3 mass number of the most abundant isotope, 4 its exact mass.
// Only slots 1..111 of set 0 are ever written from outside.
extern std::array<TWeightRow, WeightSetCount> AtomWeightSets;

// Snapshot of one set; changes to set 0 take effect at the next SelectAtomWeightSet.
extern TWeightRow ActiveAtomWeights;
extern int ActiveWeightSet;

// Slot e = isotope masses of element e in increasing order.
extern const std::array<std::vector<double>, SlotCount> IsotopeTable;

// Raised by failed lookups and by the readers; see the evaluator for when it is cleared.
extern bool FormulaErrorFlag;

// The labels of the weight sets, by index (UTF-8).
extern const std::array<std::string_view, WeightSetCount> WeightSetLabels;

void SelectAtomWeightSet(int set);

// Element number of the first two characters of symbol (exact case), or 0 with the flag raised.
int FindElement(std::string_view symbol);

// FindElement for one capital and an optional small letter (0 = none), without touching the flag.
int LookupSymbol(char capital, char small);

// First mass of element e's isotopes that rounds to massNumber, or 0 when none does.
double FindIsotopeMass(int element, double massNumber);

// Puts set 0 back to a copy of the precise set and selects the precise set (start-up state).
void ResetAtomWeightSets();

} // namespace chem
