// The forms in which formulas arrive from web pages, word processors and Chinese input methods,
// brought to the notation: full-width letters, subscript digits, hydrate dots and the like.
#pragma once

#include "shortnames.h"

#include <string>
#include <string_view>
#include <vector>

namespace chem {

struct TNormalizedFormula {
    std::string Text;
    bool Changed = false; // Text differs from the given text
};

// What it does, in this order:
//  - full-width ASCII forms (U+FF01..U+FF5E) become ASCII, the ideographic space a space; subscript
//    digits become digits; zero-width characters (U+200B..U+200D, U+2060, U+FEFF) are dropped;
//  - spaces, tabs and line ends around the text are removed;
//  - superscript digits and signs at the end mark a charge and become the caret form ("SO4²⁻" ->
//    "SO4^2-"); superscript digits right before a symbol are its mass number ("¹³CO2" ->
//    "{13C}O2"); other superscripts stay;
//  - a hydrate dot between components (· • ∙ ⋅ ・ *), with the spaces around it, becomes "-";
//  - a capital D or T outside braces that does not begin a known symbol there becomes "{2H}" or
//    "{3H}" ("D2O" -> "{2H}2O"; "Dy", "Ta" stay).
// Occurrences of the active short names are left exactly as they are. Every other change touches
// only what the check refuses, so a text that is valid as it stands comes back byte for byte.
TNormalizedFormula NormalizeFormula(std::string_view text);

// The same, also giving for each byte of the result the bytes of text it came from, so that a
// place found in the result (an error) can be shown in what was given.
TNormalizedFormula NormalizeFormulaTracked(std::string_view text, std::vector<TSpan>& origins);

} // namespace chem
