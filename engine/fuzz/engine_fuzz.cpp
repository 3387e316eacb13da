// Any bytes: no crash, no sanitizer report, no hang. The first byte picks the weight set and
// whether a short name is defined, so that those paths are exercised too.
#include "chemlib.h"
#include "fast_paths.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::uint8_t control = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    chem::SelectAtomWeightSet(control % chem::WeightSetCount);
    // The short-name lists are global, so every run clears them first and no input's names carry
    // over to the next.
    chem::ShortNameList.clear();
    chem::ShortValueList.clear();
    if (control & 0x10) {
        chem::ShortNameList.push_back("Ph");
        chem::ShortValueList.push_back("<C6H5>");
        chem::ShortNameList.push_back("Me");
        chem::ShortValueList.push_back("<CH3>");
    }
    // A set 0x20 bit turns expansion off, so with 0x30 Ph and Me are defined but left unexpanded.
    chem::ShortNamesEnabled = (control & 0x20) == 0;

    const std::string expanded = chem::ExpandShortNames(text);
    const int code = chem::CheckFormula(expanded);
    // The fast check must give a code from 0 to 12 other than 10, and the same code as the
    // step-by-step definition.
    if (code < 0 || code > 12 || code == 10) __builtin_trap();
    if (code != chem::literal::CheckFormula(expanded)) __builtin_trap();
    const chem::TFormulaError fault = chem::LocateFormulaError(expanded);
    if (fault.Code != code) __builtin_trap();
    // On a fault the range is 1-based and inclusive and must lie inside the expanded text.
    if (code != 0 && (fault.Start < 1 || fault.End < fault.Start ||
                      fault.End > static_cast<int>(expanded.size())))
        __builtin_trap();

    // The reading of the typed text: its place lies in the typed text, and a valid text keeps
    // its meaning whatever normalisation and the alternatives make of it.
    std::vector<chem::TSpan> origins;
    // Tracked expansion must give the same text, with one origin for each of its bytes.
    if (chem::ExpandShortNamesTracked(text, origins) != expanded) __builtin_trap();
    if (origins.size() != expanded.size()) __builtin_trap();
    const chem::TFormulaReading reading = chem::ReadFormula(text);
    if (reading.Code != 0 && (reading.ErrorStart < 1 || reading.ErrorEnd < reading.ErrorStart ||
                              reading.ErrorEnd > static_cast<int>(text.size())))
        __builtin_trap();
    // ReadFormula refuses typed angle brackets with code 1, so a typed text reads valid with no
    // charge exactly when its expansion checks 0 and it has no angle brackets.
    if ((code == 0 && !chem::HasAngleBrackets(text)) != (reading.Code == 0 && reading.Charge == 0))
        __builtin_trap();
    const chem::TNormalizedFormula normalized = chem::NormalizeFormulaTracked(text, origins);
    if (origins.size() != normalized.Text.size()) __builtin_trap();
    // Normalising a valid, uncharged text must leave it unchanged.
    if (reading.Code == 0 && reading.Charge == 0 && normalized.Text != text) __builtin_trap();
    (void)chem::NormalizedReading(text);
    (void)chem::AlternativeReadings(text);
    (void)chem::CaretChargeForm(text);
    if (reading.Code == 0) {
        chem::TElementCounts readingCounts, readingMasses;
        chem::CountElements(reading.Expanded, readingCounts, readingMasses);
        (void)chem::HillFormulaOf(reading.Expanded, readingCounts, control % 7);
        (void)chem::MonoisotopicMass(reading.Expanded);
        (void)chem::HeaviestElement(readingCounts);
    }

    const double weight = chem::CalcFormulaWeight(expanded);
    const double literalWeight = chem::literal::CalcFormulaWeight(expanded);
    // memcmp compares the bit patterns, so a NaN matches the same NaN and -0 differs from +0,
    // holding the fast weight to the definition's last bit.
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
    // The callback returns false from the 200th candidate on, which bounds the search so it cannot
    // hang.
    chem::CorrectLetterCase([&](const std::string&) { return ++candidates < 200; }, expanded, best,
                            20000);
    return 0;
}
