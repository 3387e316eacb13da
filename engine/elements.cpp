/*
 * Selects and resets the atomic-weight sets by copying a row into the active snapshot, looks up
 * symbols (raising FormulaErrorFlag when unknown) and finds the isotope mass whose rounded value
 * equals a mass number.
 */
#include "elements.h"

#include <cmath>

namespace chem {

const std::array<std::string_view, WeightSetCount> WeightSetLabels = {
    "自定义", "精确值", "粗略值", "最高丰度质量数", "最高丰度精确值"};

void SelectAtomWeightSet(int set) {
    ActiveAtomWeights = AtomWeightSets[set];
    ActiveWeightSet = set;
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
    // Rounds half up: a mass of 12.5 matches mass number 13.
    for (double mass : IsotopeTable[element])
        if (std::floor(mass + 0.5) == massNumber) return mass;
    return 0;
}

void ResetAtomWeightSets() {
    AtomWeightSets[0] = AtomWeightSets[1];
    SelectAtomWeightSet(1);
}

} // namespace chem
