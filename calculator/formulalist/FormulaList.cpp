#include "FormulaList.h"

#include "TextEncoding.h"
#include "chemlib.h"

#include <cstdint>
#include <cstring>

std::string DecodeFormulaListBytes(std::string_view bytes) {
    return ini::DecodeIniBytes(bytes);
}

size_t FirstInvalidUtf8(std::string_view bytes, size_t from, size_t to) {
    size_t i = from;
    while (i < to) {
        // Plain ASCII eight bytes at a time: no byte with its high bit set.
        if (i + 8 <= to) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i, sizeof word);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const size_t length = ini::Utf8SequenceLength(bytes, i);
        if (length == 0) return i;
        i += length;
    }
    return to;
}

std::string_view NextFormulaLine(std::string_view text, size_t& pos) {
    const size_t start = pos;
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
        end = text.size();
        pos = end;
    } else {
        pos = end + 1;
        if (end > start && text[end - 1] == '\r') --end; // CR LF
    }
    return text.substr(start, end - start);
}

std::vector<std::string_view> SplitFormulaLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t pos = 0;
    while (pos < text.size()) lines.push_back(NextFormulaLine(text, pos));
    return lines;
}

namespace {

// Checks the line and counts its expansion; false for a line that is no formula of the list.
bool CountAcceptedLine(std::string_view line, chem::TElementCounts& counts,
                       chem::TElementCounts& masses) {
    if (chem::HasAngleBrackets(line)) return false;
    const std::string expanded = chem::ExpandShortNames(std::string(line));
    // A valid formula is checked and counted in one reading; the full check decides the rest.
    if (!chem::CountValidFormula(expanded, counts, masses)) {
        if (chem::CheckFormula(expanded) != 0) return false;
        chem::CountElements(expanded, counts, masses);
    }
    return chem::CalcFormulaWeight(expanded) != 0;
}

} // namespace

bool AcceptFormulaLine(std::string_view line) {
    chem::TElementCounts counts{}, masses{};
    return CountAcceptedLine(line, counts, masses);
}

bool ComputeFormulaLine(std::string_view line, const chem::TAmountStyle& style,
                        TFormulaResult& result) {
    chem::TElementCounts counts{}, masses{};
    if (!CountAcceptedLine(line, counts, masses)) return false;
    result.Condensed = chem::BuildCondensedFormula(counts, style.Precise);
    result.Weight = chem::FormatAmount(chem::SumElementValues(masses), style);
    return true;
}
