#include "elements.h"

#include <cmath>

namespace chem {

const std::array<std::string_view, WeightSetCount> WeightSetLabels = {
    "自定义", "精确值", "粗略值", "最高丰度质量数", "最高丰度精确值"};

namespace {

// Element number by [capital - 'A'][0 for none, else small - 'a' + 1]; the symbol table is
// constant-initialised, so building this during static initialisation is safe.
using TSymbolIndex = std::array<std::array<unsigned char, 27>, 26>;

TSymbolIndex BuildSymbolIndex() {
    TSymbolIndex index{};
    for (int e = ElementCount; e >= 1; --e) { // the lowest number wins, as a forward search would
        std::string_view s = ElementSymbols[e];
        index[s[0] - 'A'][s.size() > 1 ? s[1] - 'a' + 1 : 0] = static_cast<unsigned char>(e);
    }
    return index;
}

const TSymbolIndex SymbolIndex = BuildSymbolIndex();

} // namespace

void SelectAtomWeightSet(int set) {
    ActiveAtomWeights = AtomWeightSets[set];
    ActiveWeightSet = set;
}

int LookupSymbol(char capital, char small) {
    if (capital < 'A' || capital > 'Z') return 0;
    if (small == 0) return SymbolIndex[capital - 'A'][0];
    if (small < 'a' || small > 'z') return 0;
    return SymbolIndex[capital - 'A'][small - 'a' + 1];
}

int FindElement(std::string_view symbol) {
    int e = 0;
    if (symbol.size() == 1)
        e = LookupSymbol(symbol[0], 0);
    else if (symbol.size() >= 2)
        e = LookupSymbol(symbol[0], symbol[1]);
    if (e == 0) FormulaErrorFlag = true;
    return e;
}

double FindIsotopeMass(int element, double massNumber) {
    if (element < 0 || element >= SlotCount) return 0;
    for (double mass : IsotopeTable[element])
        if (std::floor(mass + 0.5) == massNumber) return mass;
    return 0;
}

void ResetAtomWeightSets() {
    AtomWeightSets[0] = AtomWeightSets[1];
    SelectAtomWeightSet(1);
}

} // namespace chem
