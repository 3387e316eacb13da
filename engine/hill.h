// The Hill formula (carbon, hydrogen, then the rest alphabetically) and the monoisotopic mass:
// the forms chemists and other programs compare formulas in.
#pragma once

#include "evaluator.h"

#include <string>
#include <string_view>
#include <vector>

namespace chem {

// Atoms of one element written as isotope designations with one mass number ({13C}: 13; {C}: the
// mass number of the most abundant isotope, 12).
struct TIsotopeCount {
    int Element = 0;
    double MassNumber = 0;
    double Count = 0;
};

// The atoms of a formula counted apart by how they are written.
struct TNuclideCounts {
    TElementCounts Plain{};              // written as element symbols
    std::vector<TIsotopeCount> Isotopes; // written as designations, in the order first met
};

// For an expanded text that passes the check; counts as CountElements adds them up.
TNuclideCounts CountNuclides(std::string_view expanded);

// C first, then H, then the other elements by symbol in alphabetical order; without carbon every
// element alphabetically. Isotopes stand after the plain atoms of their element, by mass number,
// written as "[13C]"; counts as in the condensed formula. The charge is the caller's to append.
std::string BuildHillFormula(const TNuclideCounts& counts, int precise);

// The Hill formula of an expanded text that passes the check, given its counts from
// CountElements (used as they are when the text holds no isotope designation).
std::string HillFormulaOf(std::string_view expanded, const TElementCounts& counts, int precise);

// The sum of the element masses under set 4 (each element's most abundant isotope, designations
// by the isotope table), whatever set is active; the active set is left as it was. For an
// expanded text that passes the check; the charge is the caller's (ChargedWeight).
double MonoisotopicMass(std::string_view expanded);

} // namespace chem
