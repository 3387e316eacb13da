// Any bytes: no crash, no sanitizer report, no hang. The first byte picks the weight set and
// whether a short name is defined, so that those paths are exercised too.
#include "chemlib.h"
#include "fast_paths.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::uint8_t control = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    chem::SelectAtomWeightSet(control % chem::WeightSetCount);
    chem::ShortNameList.clear();
    chem::ShortValueList.clear();
    if (control & 0x10) {
        chem::ShortNameList.push_back("Ph");
        chem::ShortValueList.push_back("<C6H5>");
        chem::ShortNameList.push_back("Me");
        chem::ShortValueList.push_back("<CH3>");
    }
    chem::ShortNamesEnabled = (control & 0x20) == 0;

    const std::string expanded = chem::ExpandShortNames(text);
    const int code = chem::CheckFormula(expanded);
    if (code < 0 || code > 12 || code == 10) __builtin_trap();
    if (code != chem::literal::CheckFormula(expanded)) __builtin_trap();

    const double weight = chem::CalcFormulaWeight(expanded);
    const double literalWeight = chem::literal::CalcFormulaWeight(expanded);
    if (std::memcmp(&weight, &literalWeight, sizeof weight) != 0) __builtin_trap();

    chem::TElementCounts counts, masses;
    chem::CountElements(expanded, counts, masses);
    (void)chem::SumElementValues(masses);
    (void)chem::DegreeOfUnsaturation(counts);
    (void)chem::BuildCondensedFormula(counts, control % 7);
    (void)chem::CollapseShortNames(expanded);
    (void)chem::MapShiftedDigits(text);

    std::string best;
    int candidates = 0;
    chem::CorrectLetterCase([&](const std::string&) { return ++candidates < 200; }, expanded, best,
                            20000);
    return 0;
}
