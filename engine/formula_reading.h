// A typed formula read as every window reads it: typed angle brackets refused, short names
// expanded, the check run; a charge written at the end ("SO4^2-") taken apart; and the error's
// place in the text as typed.
//
// A window that evaluates what the user typed calls ReadFormula instead of HasAngleBrackets,
// ExpandShortNames and CheckFormula; on code 0 it evaluates Expanded as before (CalcFormulaWeight,
// or CountElements and SumElementValues) and shows ChargedWeight of that weight, with
// ChargeSuffix after the condensed and Hill formulas. On a fault, ErrorStart..ErrorEnd are bytes
// of the UTF-8 text: CountCharacters of the bytes before them gives the place in characters
// (a QString index is the UTF-16 length of that prefix).
#pragma once

#include "elements.h"

#include <string>
#include <string_view>

namespace chem {

struct TFormulaReading {
    int Code = 0;       // 0 valid, else the check's code (1 for a typed angle bracket)
    int ErrorStart = 0; // the fault's 1-based, inclusive byte range in the typed text; 0 when valid
    int ErrorEnd = 0;
    int Charge = 0;                // the charge written at the end, 0 when none was read
    std::size_t NeutralLength = 0; // bytes of the typed text before the charge (all without one)
    std::string Expanded;          // that part with its short names expanded: what to evaluate
};

// The charge is read only where the text does not read as it stands (so nothing valid changes
// meaning): at the very end, after '^', as digits then sign or sign then digits or a sign alone
// ("^2-", "^-2", "^+"), not within a short name, and after atoms. When the text before it
// does not read either, its fault is the one given, with the charge still reported.
// A valid text costs one check, as CheckFormula.
TFormulaReading ReadFormula(std::string_view typed);

// The weight of the charged species: the neutral weight less charge electrons.
double ChargedWeight(double neutralWeight, int charge);

// The charge as written after a formula: "^2-", "^+", "^3+"; empty for 0.
std::string ChargeSuffix(int charge);

// A valid text ending in '+' or '-' right after a digit or a closing bracket ("Fe3+", "SO42-",
// "[Fe(CN)6]4-") means the notation's separator there, not a charge. For such a text this gives
// how the charge is written ("Fe^3+", "SO4^2-", "[Fe(CN)6]^4-"), so that the user can be told;
// otherwise empty. Of several digits the last is the charge; a single digit is the charge after a
// lone symbol or a bracket ("Fe3+", "O2-"), else a count with a charge of one ("NH4+" -> "NH4^+").
std::string CaretChargeForm(std::string_view typed);

} // namespace chem
