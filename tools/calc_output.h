// One formula through the engine, written as a table line or a JSON object.
#pragma once

#include "formats.h"
#include "isotope_pattern.h"

#include <string>
#include <string_view>

struct TCalcContext {
    chem::TAmountStyle Style;
    bool ShortRows = true;    // the short names' rows of the composition table
    bool Correct = false;     // letter-case candidates
    bool Normalize = false;   // NormalizeFormula before everything else
    long Limit = 1000;        // candidates at most
    long MaxPasses = 2000000; // so that no line can stall the run
    // The isotope pattern of valid formulas, its peaks from IsotopesMin percent of the largest;
    // the charge comes from each formula.
    bool Isotopes = false;
    double IsotopesMin = 0.01;
    chem::TIsotopePatternOptions IsotopeOptions;
};

// Evaluates input as the windows do and appends one line (with its LF) to out; gives the code.
// A note for the user about the line (a sign that reads as a separator where a charge may have
// been meant) is appended to notes, when given, in table output.
int WriteFormulaLine(std::string_view input, const TCalcContext& context, bool json,
                     std::string& out, std::string* notes = nullptr);

// The input as the table echoes it: control characters (C0, DEL, C1) written as \t, \r, \n or
// \xHH, bytes that are not UTF-8 as \xHH, and a run of backslashes doubled where it would
// otherwise read as the start of such an escape. Everything else, every valid formula among it,
// stays as it is.
void AppendTableText(std::string& out, std::string_view text);

// JSON pieces: strings always valid UTF-8 (bad bytes become U+FFFD), numbers with 17
// significant digits, null when not finite.
void AppendJsonString(std::string& out, std::string_view text);
void AppendJsonNumber(std::string& out, double x);
