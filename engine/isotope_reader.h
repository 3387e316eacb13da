// Reads a formula into atoms per element and atoms per isotope designation, for isotope patterns.
// The evaluators index their counts by element only, so {13C} and C land in the same slot there;
// a pattern needs them apart.
#pragma once

#include "evaluator.h"

#include <string_view>
#include <vector>

namespace chem {

// Atoms written as one isotope designation: {13C} (a mass number) or {C} (none).
struct TDesignatedAtoms {
    int Element = 0;
    bool HasMassNumber = false;
    double MassNumber = 0; // as written: 13 for {13C} and {13.0C}, 13.5 for {13.5C}; 0 for {C}
    double Count = 0;
};

struct TIsotopicComposition {
    // Atoms of each element, designations included: the counts CountElements gives.
    TElementCounts Totals{};
    // Atoms written as plain element symbols, which take the natural composition.
    TElementCounts Natural{};
    // One entry per distinct designation (same element and mass number), in order of first
    // appearance.
    std::vector<TDesignatedAtoms> Designated;
};

// Reads text as the evaluators read it (separators, coefficients, groups, multipliers). Meant for
// texts CheckFormula accepts; any other text gives false, without reading past its end, and
// composition then holds nothing useful.
// Touches no global state (neither FormulaErrorFlag nor the weight sets): safe on any thread.
bool ReadIsotopicComposition(std::string_view text, TIsotopicComposition& composition);

} // namespace chem
