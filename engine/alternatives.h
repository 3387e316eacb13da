// Readings of a text that users often mean instead of what the notation says, offered beside the
// notation's own reading and never in its place; and what a window shows so that the user can
// judge a reading at a glance.
#pragma once

#include "evaluator.h"

#include <string>
#include <string_view>
#include <vector>

namespace chem {

// A valid text whose count is written as whole, point, whole before a capital or an opening
// bracket (CuSO4.5H2O, Na2CO3.10H2O; not Fe0.95O, C1.5): that point read as the separator, when
// that reads too ("CuSO4-5H2O"). Every such point is read so. Empty when none.
std::string HydrateReading(std::string_view typed);

// A valid text that begins with a whole number that is a mass number of the element right after
// it in the isotope table (13CO2, 15NH3, 2H2O): that number read as the isotope ("{13C}O2"), when
// that reads too. Empty when none.
std::string IsotopeReading(std::string_view typed);

enum class TAlternativeKind { Hydrate, Isotope };

struct TAlternativeReading {
    TAlternativeKind Kind;
    std::string Text;
};

// Both of the above that apply, the hydrate reading first.
std::vector<TAlternativeReading> AlternativeReadings(std::string_view typed);

// For a text that does not read as it stands (ReadFormula) while its normalised form does: that
// form ("H₂O" -> "H2O"); else empty.
std::string NormalizedReading(std::string_view typed);

// Elements past bismuth are radioactive and rarely meant: a reading that holds one (HNo3 beside
// HNO3) deserves a second look.
constexpr int Bismuth = 83;

// The highest element number with a non-zero count, 0 when there is none.
int HeaviestElement(const TElementCounts& counts);

// What a candidate list shows beside each reading.
struct TCandidateFacts {
    bool Valid = false;      // the reading passes the check (the rest is 0 when not)
    double Weight = 0;       // as the detailed result computes it (the sum of the element masses)
    int HeaviestElement = 0; // above Bismuth: mark the reading
};

// For an expanded text, such as a letter-case candidate; the charge, if any, is the caller's.
TCandidateFacts DescribeCandidate(std::string_view expanded);

} // namespace chem
