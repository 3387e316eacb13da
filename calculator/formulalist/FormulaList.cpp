#include "FormulaList.h"

#include "TextEncoding.h"
#include "chemlib.h"

std::string DecodeFormulaListBytes(std::string_view bytes) {
    return ini::DecodeIniBytes(bytes);
}

std::vector<std::string_view> SplitFormulaLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        size_t length = end - start;
        if (end < text.size() && length > 0 && text[end - 1] == '\r') --length; // CR LF
        lines.push_back(text.substr(start, length));
        start = next;
    }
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
