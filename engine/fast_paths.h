// Single-pass versions of the check and the evaluators for the texts that read cleanly, which is
// every text a user gets a result for. Each gives up (returns false) as soon as the text is not
// such a text; the caller then runs the step-by-step definition, which also produces the exact
// partial results and error codes of bad texts. Whenever they finish, their results equal the
// definition's to the last bit.
#pragma once

#include "evaluator.h"

#include <string_view>

namespace chem::fast {

// NULs after the text, so that look-aheads and the block of 64 characters holding the end need no
// bound checks.
constexpr int Padding = 64;

// The text followed by Padding NULs, in a buffer kept between calls (single-threaded engine).
const char* PaddedCopy(std::string_view text);

// On padded text: the run of digits and points at i, false when it does not convert.
bool ReadRun(const char* p, int& i, double& value);

// On padded text: whether the designation at i ('{') is an optional non-zero number and one known
// symbol; gives its element and the position of its '}'.
bool ValidIsotope(const char* p, int i, int& close, int& element);

// True only when CheckFormula gives 0.
bool PassesCheck(std::string_view text);

bool TryCalcFormulaWeight(std::string_view text, double& weight);
bool TryCountElements(std::string_view text, TElementCounts& counts, TElementCounts& masses);

} // namespace chem::fast

namespace chem::literal {

// The definitions, step by step.
int CheckFormula(std::string_view text);
double CalcFormulaWeight(std::string_view text);
void CountElements(std::string_view text, TElementCounts& counts, TElementCounts& masses);

} // namespace chem::literal
