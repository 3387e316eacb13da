#include "composition.h"

#include "shortnames.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace chem {

const std::string CompositionHeader[4] = {"元素", "原子数", "元素质量", "质量分数"};

namespace {

constexpr int Carbon = 6;
constexpr int Oxygen = 8;

void AppendCondensed(std::string& out, int e, double count, int precise) {
    out += ElementSymbols[e];
    if (count == 1) return;
    if (count > 0 && count < 1e15 && count == std::trunc(count)) { // the usual whole count
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(count));
        out.append(buf, r.ptr);
        return;
    }
    std::string text = FormatGeneral(count);
    for (char c : text) // scientific notation: fixed decimals read better in a formula
        if (c == 'E') {
            text = FormatFixed(count, precise);
            break;
        }
    out += text;
}

} // namespace

std::string BuildCondensedFormula(const TElementCounts& counts, int precise) {
    const TElementMask present = NonZeroSlots(counts);
    std::string out;
    out.reserve(64);
    if (present.Has(Carbon)) AppendCondensed(out, Carbon, counts[Carbon], precise);
    for (int w = 0; w < 2; ++w)
        for (std::uint64_t bits = present.Bits[w]; bits; bits &= bits - 1) {
            const int e = w * 64 + __builtin_ctzll(bits);
            if (e != Carbon && e != Oxygen) AppendCondensed(out, e, counts[e], precise);
        }
    if (present.Has(Oxygen)) AppendCondensed(out, Oxygen, counts[Oxygen], precise);
    return out;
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
    for (size_t i = 0; i < count; ++i) {
        const std::string& name = ShortNameList[i];
        if (name.empty() || typed.find(name) == std::string::npos) continue;
        const double f = CalcFormulaWeight(expanded);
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
