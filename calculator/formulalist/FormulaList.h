// Formula list files: one formula per line, read by the batch window and by the history's load
// command. Plain C++ over UTF-8 texts; the caller reads the file.
#pragma once

#include "formats.h"

#include <string>
#include <string_view>
#include <vector>

// The file's bytes as UTF-8, whichever editor wrote it (byte-order marks, UTF-16, GB18030).
std::string DecodeFormulaListBytes(std::string_view bytes);

// Where the bytes stop being valid UTF-8, looking at bytes[from, to) (a sequence may run past
// to); to when all of them are. For checking a large file a part at a time.
size_t FirstInvalidUtf8(std::string_view bytes, size_t from, size_t to);

// The line of text that starts at pos, with pos moved past its line break; call while
// pos < text.size(). SplitFormulaLines gives the same lines in one go.
std::string_view NextFormulaLine(std::string_view text, size_t& pos);

// The lines of a decoded text. A line ends at LF or CR LF (the CR is not part of it); a last line
// without a break counts, and a final break starts no further line. Views into text.
std::vector<std::string_view> SplitFormulaLines(std::string_view text);

// A line is a formula of the list when, taken exactly as it stands (not trimmed), it holds no
// typed angle brackets, its short-name expansion passes the syntax check and it weighs something.
bool AcceptFormulaLine(std::string_view line);

// What the batch table shows for an accepted line.
struct TFormulaResult {
    std::string Condensed; // the condensed formula
    std::string Weight;    // the formula weight in the amount format
};

// AcceptFormulaLine and, for an accepted line, its condensed formula and weight, in one reading
// where the engine allows it; style.Precise also gives the decimals of a count the condensed
// formula writes in fixed notation.
bool ComputeFormulaLine(std::string_view line, const chem::TAmountStyle& style,
                        TFormulaResult& result);
