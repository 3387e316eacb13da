// The condensed formula and the rows of the composition table.
#pragma once

#include "evaluator.h"
#include "formats.h"

#include <string>
#include <vector>

namespace chem {

// A count as the condensed formula writes it after a symbol: nothing for 1, whole numbers as they
// are, others with up to 15 significant digits (fixed decimals where that would be scientific).
std::string FormulaCountText(double count, int precise);

// Carbon first, oxygen last, the others by element number; counts of exactly 1 not written.
std::string BuildCondensedFormula(const TElementCounts& counts, int precise);

struct TCompositionRow {
    int Element = 0;  // 0 on a short-name row
    double Count = 0; // atoms (element rows) or groups (short-name rows)
    double Mass = 0;
    std::string Cells[4]; // label, count, mass, mass fraction with "%"
};

// The element rows in element order, then, when withShortNames, one row per short name that adds
// weight to the typed formula. The header row is not included.
std::vector<TCompositionRow> BuildCompositionRows(const TElementCounts& counts,
                                                  const TElementCounts& masses,
                                                  const std::string& expanded,
                                                  const std::string& typed, bool withShortNames,
                                                  const TAmountStyle& style);

// The header texts of the table (UTF-8).
extern const std::string CompositionHeader[4];

} // namespace chem
