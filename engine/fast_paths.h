// Single-pass versions of the check and the evaluators for the texts that read cleanly, which is
// every text a user gets a result for. Each gives up (returns false) as soon as the text is not
// such a text; the caller then runs the step-by-step definition, which also produces the exact
// partial results and error codes of bad texts. Whenever they finish, their results equal the
// definition's to the last bit.
#pragma once

#include "check.h"
#include "evaluator.h"

#include <string_view>

namespace chem::fast {

// True only when CheckFormula gives 0.
bool PassesCheck(std::string_view text);

bool TryCalcFormulaWeight(std::string_view text, double& weight);
bool TryCountElements(std::string_view text, TElementCounts& counts, TElementCounts& masses);

} // namespace chem::fast

namespace chem::literal {

// The definitions, step by step.
int CheckFormula(std::string_view text);
TFormulaError LocateFormulaError(std::string_view text);
double CalcFormulaWeight(std::string_view text);
void CountElements(std::string_view text, TElementCounts& counts, TElementCounts& masses);

} // namespace chem::literal
