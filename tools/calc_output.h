// One formula through the engine, written as a table line or a JSON object.
#pragma once

#include "formats.h"

#include <string>
#include <string_view>

struct TCalcContext {
    chem::TAmountStyle Style;
    bool ShortRows = true;    // the short names' rows of the composition table
    bool Correct = false;     // letter-case candidates (JSON only)
    long Limit = 1000;        // candidates at most
    long MaxPasses = 2000000; // so that no line can stall the run
};

// Evaluates input as the windows do and appends one line (with its LF) to out; gives the code.
int WriteFormulaLine(std::string_view input, const TCalcContext& context, bool json,
                     std::string& out);

// JSON pieces: strings always valid UTF-8 (bad bytes become U+FFFD), numbers with 17
// significant digits, null when not finite.
void AppendJsonString(std::string& out, std::string_view text);
void AppendJsonNumber(std::string& out, double x);
