// Formula weight and per-element counts and masses.
#pragma once

#include "elements.h"

#include <string_view>

namespace chem {

using TElementCounts = std::array<double, SlotCount>;

double CalcFormulaWeight(std::string_view text);
void CountElements(std::string_view text, TElementCounts& counts, TElementCounts& masses);
double SumElementValues(const TElementCounts& values);

} // namespace chem
