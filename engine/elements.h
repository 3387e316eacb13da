// Element data, the five atomic-weight sets and the symbol lookup.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace chem {

constexpr int ElementCount = 111; // H (1) .. Rg (111)
constexpr int SlotCount = 112;    // slot 0 belongs to no element
constexpr int WeightSetCount = 5;

// The electron's mass in u (CODATA 2018): an ion differs from its neutral formula by this per
// charge.
constexpr double ElectronMass = 5.48579909065e-4;

using TWeightRow = std::array<double, SlotCount>;

// Slot e = symbol of element e; slot 0 is empty. Constant, so that lookup tables built from it
// at compile time never depend on the order of static initialisation.
inline constexpr std::array<std::string_view, SlotCount> ElementSymbols = {
    "",   "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",
    "S",  "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga",
    "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag",
    "Cd", "In", "Sn", "Sb", "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu",
    "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au",
    "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th", "Pa", "U",  "Np", "Pu", "Am",
    "Cm", "Bk", "Cf", "Es", "Fm", "Md", "No", "Lr", "Rf", "Db", "Sg", "Bh", "Hs", "Mt", "Ds", "Rg",
};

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

// Element number by [capital - 'A'][0 for a lone capital, else small - 'a' + 1], 0 when unknown.
using TSymbolIndex = std::array<std::array<unsigned char, 27>, 26>;

constexpr TSymbolIndex BuildSymbolIndex() {
    TSymbolIndex index{};
    for (int e = ElementCount; e >= 1; --e) { // the lowest number wins, as a forward search would
        const std::string_view s = ElementSymbols[e];
        index[s[0] - 'A'][s.size() > 1 ? s[1] - 'a' + 1 : 0] = static_cast<unsigned char>(e);
    }
    return index;
}

inline constexpr TSymbolIndex SymbolIndex = BuildSymbolIndex();

// FindElement for one capital and an optional small letter (0 = none), without touching the flag.
inline int LookupSymbol(char capital, char small) {
    const unsigned c = static_cast<unsigned char>(capital) - 'A';
    if (c >= 26) return 0;
    if (small == 0) return SymbolIndex[c][0];
    const unsigned s = static_cast<unsigned char>(small) - 'a';
    return s < 26 ? SymbolIndex[c][s + 1] : 0;
}

// First mass of element e's isotopes that rounds to massNumber, or 0 when none does.
double FindIsotopeMass(int element, double massNumber);

// Puts set 0 back to a copy of the precise set and selects the precise set (start-up state).
void ResetAtomWeightSets();

} // namespace chem
