#include "composition.h"

#include "shortnames.h"

#include <algorithm>

namespace chem {

const std::string CompositionHeader[4] = {"元素", "原子数", "元素质量", "质量分数"};

namespace {

constexpr int Carbon = 6;
constexpr int Oxygen = 8;

// The texts of the whole counts 1..99 as written after a symbol (nothing for 1).
struct TSmallCountTable {
    char Text[100][2] = {};
    unsigned char Length[100] = {};
    constexpr TSmallCountTable() {
        for (int k = 2; k < 100; ++k) {
            Text[k][0] = static_cast<char>(k < 10 ? '0' + k : '0' + k / 10);
            Text[k][1] = static_cast<char>('0' + k % 10);
            Length[k] = k < 10 ? 1 : 2;
        }
    }
};

constexpr TSmallCountTable SmallCounts;

// Appends a count as formulas write it (nothing for 1) at out, which has room for it.
inline char* AppendCountText(char* out, double count, int precise) {
    if (count >= 1 && count < 100 && count == static_cast<int>(count)) { // the usual counts
        const int k = static_cast<int>(count);
        out[0] = SmallCounts.Text[k][0];
        out[1] = SmallCounts.Text[k][1];
        return out + SmallCounts.Length[k];
    }
    std::string text = FormatGeneral(count);
    // Scientific notation: fixed decimals read better in a formula.
    if (text.find('E') != std::string::npos) text = FormatFixed(count, precise);
    return std::copy(text.begin(), text.end(), out); // at most 309 digits and 50 decimals
}

// Appends one element of the condensed formula at out, which has room for it.
char* AppendCondensed(char* out, int e, double count, int precise) {
    // Symbols are string literals: the byte after a one-letter symbol is its terminating NUL.
    const std::string_view symbol = ElementSymbols[e];
    out[0] = symbol[0];
    out[1] = symbol.data()[1];
    out += symbol.size();
    return AppendCountText(out, count, precise);
}

} // namespace

std::string FormulaCountText(double count, int precise) {
    char buffer[2 + 309 + 1 + 64];
    return std::string(buffer, AppendCountText(buffer, count, precise));
}

std::string BuildCondensedFormula(const TElementCounts& counts, int precise) {
    // Written into a local buffer and moved out when it could run short: the longest element is
    // a symbol and a fixed count of a huge number (309 digits and the decimals).
    constexpr size_t MaxPerElement = 2 + 309 + 1 + 64;
    char buffer[2048];
    char* out = buffer;
    std::string result;
    auto append = [&](int e) {
        if (static_cast<size_t>(out - buffer) + MaxPerElement > sizeof buffer) {
            result.append(buffer, out);
            out = buffer;
        }
        out = AppendCondensed(out, e, counts[e], precise);
    };
    const TElementMask present = NonZeroSlots(counts);
    if (present.Has(Carbon)) append(Carbon);
    present.ForEach([&](int e) {
        if (e != Carbon && e != Oxygen) append(e);
    });
    if (present.Has(Oxygen)) append(Oxygen);
    result.append(buffer, out);
    return result;
}

std::vector<TCompositionRow> BuildCompositionRows(const TElementCounts& counts,
                                                  const TElementCounts& masses,
                                                  const std::string& expanded,
                                                  const std::string& typed, bool withShortNames,
                                                  const TAmountStyle& style) {
    std::vector<TCompositionRow> rows;
    const double total = SumElementValues(masses);
    for (int e = 1; e <= ElementCount; ++e) {
        if (counts[e] == 0) continue;
        TCompositionRow row;
        row.Element = e;
        row.Count = counts[e];
        row.Mass = masses[e];
        row.Cells[0] = std::string(ElementSymbols[e]);
        row.Cells[1] = FormatGeneral(counts[e]);
        row.Cells[2] = FormatAmount(masses[e], style);
        row.Cells[3] = FormatAmount(masses[e] / total * 100, style) + "%";
        rows.push_back(std::move(row));
    }
    if (!withShortNames) return rows;

    // A short name's share: the weight lost when each of its occurrences becomes an empty group.
    const size_t count = std::min(ShortNameList.size(), ShortValueList.size());
    const double f = CalcFormulaWeight(expanded);
    for (size_t i = 0; i < count; ++i) {
        const std::string& name = ShortNameList[i];
        if (name.empty() || typed.find(name) == std::string::npos) continue;
        const double h = CalcFormulaWeight(ExpandShortNames(ReplaceAll(typed, name, "<>")));
        if (f == h) continue;
        const double share = f - h;
        TCompositionRow row;
        row.Count = share / CalcFormulaWeight(ExpandShortNames(ShortValueList[i]));
        row.Mass = share;
        row.Cells[0] = name + " " + ShortValueList[i];
        row.Cells[1] = FormatGeneral(row.Count);
        row.Cells[2] = FormatAmount(share, style);
        row.Cells[3] = FormatAmount(share / f * 100, style) + "%";
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace chem
