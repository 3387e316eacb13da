// Isotope patterns: the peaks a mass spectrum of a formula shows, from the natural isotopic
// composition of its elements.
//
// How it is computed: each element's natural distribution is raised to its atom count by
// repeated squaring, the element distributions are convolved, and after every step peaks below
// a hundredth of Threshold x the largest are dropped (the pattern itself keeps the peaks from
// Threshold x the largest up). While the distribution is built, peaks of the same nominal
// mass (sum of mass numbers) within a hundredth of the resolution are combined into their
// intensity-weighted mean; for giants of heavy many-isotope elements (Sn100, Mo132...) that width
// grows as needed, up to half the resolution. Combining never moves the pattern's mean; it only
// decides, at the edges, which fine peaks share a final peak. At the end the peaks are merged
// until no two lie closer than the resolution (the closest pair first, each merged peak at the
// intensity-weighted mean of its parts), or, in nominal mode, one peak per nominal mass.
// Insulin takes a few milliseconds, a 50 kDa protein some tens; giants and heavy many-isotope
// formulas can take seconds, so windows run it on a worker thread.
//
// Threads: CalcIsotopePattern reads only constant data (the element symbols and the isotope
// table of isotope_abundances.h) and its arguments, and writes only its result. It reads none of
// the engine's mutable state (FormulaErrorFlag, the weight sets, the short-name lists), so it may
// run on a worker thread while the GUI thread uses the engine. Expand short names and run
// CheckFormula on the GUI thread first, and hand the worker its own copy of the expanded text.
#pragma once

#include "elements.h"

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace chem {

// More atoms than this give TIsotopePatternError::TooLarge rather than minutes of work.
constexpr double IsotopePatternMaxAtoms = 1e8;

struct TIsotopePatternOptions {
    // Charge of the ion; 0 for the neutral molecule, whose "m/z" is then its mass.
    int Charge = 0;
    // In m/z units: after merging no two peaks are closer than this. 0 merges nothing but
    // isotopologues of equal mass. Finite and not negative.
    double Resolution = 0.01;
    // One peak per nominal mass instead, whatever the resolution.
    bool Nominal = false;
    // Peaks below this fraction of the largest are dropped. Above 0 and below 1.
    double Threshold = 1e-6;
    // The most peak products the computation may form before it gives up with TooLarge: 1e9 is
    // some seconds, and only giants of heavy many-isotope elements (Pb100000) need more, whose
    // pattern is a continuum at any resolution an instrument has. A 1 MDa protein needs 1e7.
    double MaxProducts = 1e9;
};

struct TIsotopePeak {
    double MZ = 0;       // (mass - Charge x ElectronMass) / |Charge|; the mass when Charge is 0
    double Relative = 0; // percent of the largest peak, which is 100
    double Fraction = 0; // share of the pattern; the peaks' fractions sum to 1
};

enum class TIsotopePatternError {
    None,
    Unreadable,           // the text does not read as a formula (callers run CheckFormula first)
    NoAtoms,              // the formula holds no atom (empty text, "2", "H0")
    NoNaturalComposition, // Element has no natural isotopes and is written without mass number
    FractionalCount,      // Element's atom count (Count) is not a whole number
    TooLarge,             // more than IsotopePatternMaxAtoms atoms, or more than MaxProducts
                          // products of peaks needed
    BadOptions,           // resolution, threshold or product limit out of range
    Cancelled,            // the cancel flag was raised
};

struct TIsotopePattern {
    TIsotopePatternError Error = TIsotopePatternError::None;
    int Element = 0;  // the element at fault, for NoNaturalComposition and FractionalCount
    double Count = 0; // its atom count, for FractionalCount
    std::vector<TIsotopePeak> Peaks; // in increasing m/z; empty unless Error is None
};

// The pattern of formula, a text CheckFormula accepts after short names are expanded.
// Atoms written as plain symbols take their element's natural composition; a designation takes
// one isotope alone: {13C} carbon-13, {C} the most abundant isotope. A mass number takes the
// table's mass for it, which knows the isotopes not found in nature too ({14C}, {99Tc}), or the
// number itself when there is no such isotope, as the evaluators do. Masses always come from the
// isotope table; the active weight set plays no part.
// cancel, when given, is polled while the pattern is computed; raising it from another thread
// ends the computation soon with Error Cancelled.
TIsotopePattern CalcIsotopePattern(std::string_view formula,
                                   const TIsotopePatternOptions& options = {},
                                   const std::atomic<bool>* cancel = nullptr);

// The message for an error result, in Simplified Chinese (UTF-8), for the window's message box;
// empty for a pattern.
std::string IsotopePatternMessage(const TIsotopePattern& pattern);

// A stable ASCII name of the error ("no-natural-composition"...), for machine-readable output.
std::string_view IsotopePatternErrorName(TIsotopePatternError error);

} // namespace chem
