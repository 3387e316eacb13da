// Degree of unsaturation and the shifted-digit mapping.
#pragma once

#include "evaluator.h"

#include <string>

namespace chem {

double DegreeOfUnsaturation(const TElementCounts& counts);

// Maps the punctuation typed with Shift (or beside the digits) to digits and the point.
std::string MapShiftedDigits(std::string text);

} // namespace chem
