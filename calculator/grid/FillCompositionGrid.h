// The composition table of a calculated formula.
#pragma once

#include "CompositionGrid.h"
#include "evaluator.h"

#include <string>

// The header in row 0, then one row per element with a count (element order) and, when the
// setting OpShort is on, one row per short name of the typed formula that adds weight. Numbers
// follow the settings Precise and AutoPrecise. Rows of an earlier content are removed.
void FillCompositionGrid(TCompositionGrid& grid, const chem::TElementCounts& counts,
                         const chem::TElementCounts& masses, const std::string& expanded,
                         const std::string& typed);
