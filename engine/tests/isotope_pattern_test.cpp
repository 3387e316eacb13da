// Isotope patterns: known patterns worked out by hand, agreement with independent exhaustive and
// dense computations, the properties every pattern has, errors, options, charges and threads.
#include "engine_fixture.h"
#include "formula_generator.h"
#include "isotope_abundances.h"
#include "isotope_pattern.h"
#include "isotope_reader.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using namespace chem;

using IsotopePatternTest = EngineTest;

namespace {

struct TExpectedPeak {
    double mz, relative;
};

TIsotopePatternOptions Options(int charge = 0, double resolution = 0.01, bool nominal = false) {
    TIsotopePatternOptions options;
    options.Charge = charge;
    options.Resolution = resolution;
    options.Nominal = nominal;
    return options;
}

std::vector<TIsotopePeak> PeaksFrom(const TIsotopePattern& pattern, double minRelative) {
    std::vector<TIsotopePeak> peaks;
    for (const TIsotopePeak& p : pattern.Peaks)
        if (p.Relative >= minRelative) peaks.push_back(p);
    return peaks;
}

// ---- Independent references -------------------------------------------------------------------

// One element (or one designated isotope) and its atom count, for the references below.
struct TPart {
    int element;
    int count;
    int massNumber = 0; // a designated isotope: that isotope alone
};

struct TRefPeak {
    double mass, probability;
    int nominal;
};

std::vector<TRefPeak> OneAtom(const TPart& part) {
    std::vector<TRefPeak> atom;
    for (const TIsotope& isotope : KnownIsotopes(part.element)) {
        if (part.massNumber ? isotope.MassNumber == part.massNumber : isotope.Abundance > 0)
            atom.push_back(
                {isotope.Mass, part.massNumber ? 1.0 : isotope.Abundance, isotope.MassNumber});
    }
    return atom;
}

// Every isotopologue, by enumerating how many atoms of each isotope an element has, with the
// multinomial probability n! / (k1! k2! ...) x a1^k1 x a2^k2 x ...; no pruning, no convolution.
std::vector<TRefPeak> Exhaustive(const std::vector<TPart>& parts) {
    std::vector<TRefPeak> all = {{0, 1, 0}};
    for (const TPart& part : parts) {
        const std::vector<TRefPeak> atom = OneAtom(part);
        std::vector<TRefPeak> element;
        std::vector<int> k(atom.size(), 0);
        // Compositions of part.count into atom.size() parts.
        std::function<void(size_t, int)> walk = [&](size_t i, int left) {
            if (i + 1 == atom.size()) {
                k[i] = left;
                double logP = std::lgamma(part.count + 1.0), mass = 0;
                int nominal = 0;
                for (size_t j = 0; j < atom.size(); ++j) {
                    logP += -std::lgamma(k[j] + 1.0) + k[j] * std::log(atom[j].probability);
                    mass += k[j] * atom[j].mass;
                    nominal += k[j] * atom[j].nominal;
                }
                element.push_back({mass, std::exp(logP), nominal});
                return;
            }
            for (int c = 0; c <= left; ++c) {
                k[i] = c;
                walk(i + 1, left - c);
            }
        };
        walk(0, part.count);
        std::vector<TRefPeak> next;
        for (const TRefPeak& a : all)
            for (const TRefPeak& b : element)
                next.push_back(
                    {a.mass + b.mass, a.probability * b.probability, a.nominal + b.nominal});
        all.swap(next);
    }
    // Different compositions of equal mass are one isotopologue to any instrument.
    std::sort(all.begin(), all.end(),
              [](const TRefPeak& x, const TRefPeak& y) { return x.mass < y.mass; });
    std::vector<TRefPeak> merged;
    for (const TRefPeak& p : all) {
        if (!merged.empty() && p.mass - merged.back().mass < 1e-7) {
            merged.back().probability += p.probability;
        } else {
            merged.push_back(p);
        }
    }
    return merged;
}

// The nominal pattern by plain polynomial multiplication over nominal mass, one atom at a time,
// carrying each nominal mass's probability and probability-weighted mass; only what lies 1e-30
// below the largest entry is left out.
// Gives (nominal mass, probability, mean mass) for every nominal mass with a probability.
struct TDensePeak {
    int nominal;
    double probability, mass;
};

std::vector<TDensePeak> Dense(const std::vector<TPart>& parts) {
    int lowest = 0;                                // nominal mass of slot 0
    std::vector<double> p = {1.0}, moment = {0.0}; // by nominal mass - lowest
    for (const TPart& part : parts) {
        const std::vector<TRefPeak> atom = OneAtom(part);
        const int first = atom.front().nominal, span = atom.back().nominal - first;
        for (int n = 0; n < part.count; ++n) {
            std::vector<double> nextP(p.size() + span, 0.0), nextMoment(p.size() + span, 0.0);
            for (size_t i = 0; i < p.size(); ++i)
                for (const TRefPeak& a : atom) {
                    const size_t j = i + (a.nominal - first);
                    nextP[j] += p[i] * a.probability;
                    nextMoment[j] += moment[i] * a.probability + p[i] * a.probability * a.mass;
                }
            p.swap(nextP);
            moment.swap(nextMoment);
            lowest += first;
            // Entries 1e-30 below the largest change no compared figure; dropping them from both
            // ends keeps 3500 hydrogens to a few hundred entries instead of thousands.
            const double floor = 1e-30 * *std::max_element(p.begin(), p.end());
            size_t begin = 0, end = p.size();
            while (end > begin + 1 && p[end - 1] < floor) --end;
            while (begin + 1 < end && p[begin] < floor) ++begin;
            p = std::vector<double>(p.begin() + begin, p.begin() + end);
            moment = std::vector<double>(moment.begin() + begin, moment.begin() + end);
            lowest += static_cast<int>(begin);
        }
    }
    std::vector<TDensePeak> peaks;
    for (size_t i = 0; i < p.size(); ++i)
        if (p[i] > 0) peaks.push_back({lowest + static_cast<int>(i), p[i], moment[i] / p[i]});
    return peaks;
}

// ---- Checks every pattern must pass -----------------------------------------------------------

void ExpectWellFormed(const TIsotopePattern& pattern, const TIsotopePatternOptions& options,
                      const std::string& what) {
    ASSERT_EQ(pattern.Error, TIsotopePatternError::None) << what;
    ASSERT_FALSE(pattern.Peaks.empty()) << what;
    double sum = 0, largest = 0;
    for (size_t k = 0; k < pattern.Peaks.size(); ++k) {
        const TIsotopePeak& p = pattern.Peaks[k];
        EXPECT_TRUE(std::isfinite(p.MZ)) << what;
        EXPECT_GE(p.Relative, 100 * options.Threshold * (1 - 1e-12)) << what << " #" << k;
        EXPECT_LE(p.Relative, 100) << what;
        EXPECT_NEAR(p.Fraction / pattern.Peaks.front().Fraction,
                    p.Relative / pattern.Peaks.front().Relative, 1e-9)
            << what << ": fractions and relative intensities are one scale";
        if (k > 0) {
            const double gap = p.MZ - pattern.Peaks[k - 1].MZ;
            EXPECT_GT(gap, 0) << what << " #" << k;
            if (!options.Nominal) {
                EXPECT_GE(gap, options.Resolution) << what << " #" << k;
            }
        }
        sum += p.Fraction;
        largest = std::max(largest, p.Relative);
    }
    EXPECT_NEAR(sum, 1.0, 1e-12) << what;
    EXPECT_EQ(largest, 100.0) << what;
}

void ExpectPeaks(const TIsotopePattern& pattern, const std::vector<TExpectedPeak>& expected,
                 double minRelative, const std::string& what) {
    ASSERT_EQ(pattern.Error, TIsotopePatternError::None) << what;
    const std::vector<TIsotopePeak> peaks = PeaksFrom(pattern, minRelative);
    ASSERT_EQ(peaks.size(), expected.size()) << what;
    for (size_t k = 0; k < peaks.size(); ++k) {
        EXPECT_NEAR(peaks[k].MZ, expected[k].mz, 5e-5) << what << " peak " << k;
        EXPECT_NEAR(peaks[k].Relative, expected[k].relative, 0.1) << what << " peak " << k;
    }
}

} // namespace

// Patterns worked out by hand from the table's abundances (IUPAC 1997), to four decimals of m/z
// and 0.1 % of intensity, every peak from 0.01 % up. r_X is the heavy isotope's abundance over the
// light one's: r_C = 1.07 / 98.93 = 1.0816 %, r_H = 0.0115 / 99.9885 = 0.0115 %.
// Where peers publish the figure it agrees: Cl2 100 : 63.9 : 10.2 and Br2 51 : 100 : 49 are the
// ratios molmass, ChemCalc and the PNNL calculator show, and C6H6's M+1 of 6.6 % is the textbook
// value; our hand derivations below reproduce them.
TEST_F(IsotopePatternTest, KnownPatterns) {
    struct Case {
        const char* text;
        int charge;
        double resolution;
        bool nominal;
        std::vector<TExpectedPeak> peaks;
    } cases[] = {
        // (a + b)^2 with a = 75.78 % 35Cl, b = 24.22 % 37Cl: 1 : 2b/a : (b/a)^2 = 100 : 63.92 :
        // 10.22; masses 2 x 34.96885271, + 1.99704989 each.
        {"Cl2", 0, 0.01, false, {{69.93771, 100}, {71.93476, 63.92}, {73.93181, 10.22}}},
        // (a + b)^2 with a = 50.69 % 79Br, b = 49.31 % 81Br, scaled to 2ab: a/2b = 51.40 %,
        // b/2a = 48.64 %.
        {"Br2", 0, 0.01, false, {{157.83668, 51.40}, {159.83463, 100}, {161.83258, 48.64}}},
        // M+1: 13C (r_C = 1.0816 %) and four 2H (4 r_H = 0.0460 %), 0.0029 u apart: one peak at
        // their weighted mean at 0.01 u, two at 0.001 u.
        {"CH4", 0, 0.01, false, {{16.03130, 100}, {17.03477, 1.128}}},
        {"CH4", 0, 0.001, false, {{16.03130, 100}, {17.03465, 1.082}, {17.03758, 0.0460}}},
        // M+1 = 6 r_C + 6 r_H = 6.489 + 0.069 = 6.558 %; M+2 = 15 r_C^2 + 36 r_C r_H = 0.1800 %.
        {"C6H6", 0, 0.01, false, {{78.04695, 100}, {79.05034, 6.558}, {80.05373, 0.1800}}},
        // Binomial: M+k = C(60, k) r_C^k: 64.89, 20.71, 4.330, 0.6673, 0.0808 %; each 13C adds
        // 1.0033548.
        {"C60",
         0,
         0.01,
         false,
         {{720.00000, 100},
          {721.00335, 64.89},
          {722.00671, 20.71},
          {723.01006, 4.330},
          {724.01342, 0.6673},
          {725.01677, 0.0808}}},
        // Sulfate, charge 2-: m/z = (M + 2 x 0.000548580) / 2, M = 95.9517292. M+1: 33S (0.76 /
        // 94.93 = 0.8006 %) and four 17O (4 x 0.038 / 99.757 = 0.1524 %); M+2: 34S (4.519 %) and
        // four 18O (0.822 %); at 0.01 the pairs merge (0.0024 and 0.0042 apart in m/z).
        {"SO4",
         -2,
         0.01,
         false,
         {{47.97641, 100},
          {48.47649, 0.9530},
          {48.97496, 5.342},
          {49.47752, 0.0144},
          {49.97574, 0.0608}}},
        {"SO4",
         -2,
         0.001,
         false,
         {{47.97641, 100},
          {48.47611, 0.8006},
          {48.47852, 0.1524},
          {48.97431, 4.519},
          {48.97854, 0.8232},
          {49.97392, 0.0211},
          {49.97643, 0.0371}}},
        // Ammonium, charge 1+: (M - me) / 1; M+1 = 15N (0.368 / 99.632 = 0.3694 %) + four 2H.
        {"NH4", 1, 0.01, false, {{18.03383, 100}, {19.03188, 0.4154}}},
        // The carbon is 13C alone, so only the oxygens vary: 2 x 0.038 / 99.757 and
        // 2 x 0.205 / 99.757.
        {"{13C}O2", 0, 0.01, false, {{44.99318, 100}, {45.99740, 0.0762}, {46.99743, 0.4110}}},
        // {C} is the most abundant isotope alone: 12C.
        {"{C}O2", 0, 0.01, false, {{43.98983, 100}, {44.99405, 0.0762}, {45.99408, 0.4110}}},
        // Copper sulfate pentahydrate by nominal mass: 65Cu/63Cu = 30.83 / 69.17 = 44.57 % plus
        // 34S 4.52 % and nine 18O 1.85 % at M+2.
        {"CuSO4-5H2O",
         0,
         0.01,
         true,
         {{248.93415, 100},
          {249.93549, 1.258},
          {250.93235, 50.94},
          {251.93394, 0.6042},
          {252.93075, 2.961},
          {253.93559, 0.0199},
          {254.93268, 0.0546}}},
    };
    for (const Case& c : cases) {
        const TIsotopePatternOptions options = Options(c.charge, c.resolution, c.nominal);
        const std::string what = std::string(c.text) + " charge " + std::to_string(c.charge) +
                                 " at " + std::to_string(c.resolution) +
                                 (c.nominal ? " nominal" : "");
        const TIsotopePattern pattern = CalcIsotopePattern(c.text, options);
        ExpectPeaks(pattern, c.peaks, 0.01, what);
        ExpectWellFormed(pattern, options, what);
    }
}

TEST_F(IsotopePatternTest, FinePeaksMatchAnExhaustiveEnumeration) {
    struct Case {
        const char* text;
        std::vector<TPart> parts;
    } cases[] = {
        {"CuSO4-5H2O", {{29, 1}, {16, 1}, {8, 9}, {1, 10}}},
        {"SnCl2", {{50, 1}, {17, 2}}},
        {"K2Cr2O7", {{19, 2}, {24, 2}, {8, 7}}},
        {"Hg(SCN)2", {{80, 1}, {16, 2}, {6, 2}, {7, 2}}},
        {"Xe2", {{54, 2}}},
        {"{13C}2H6{18O}", {{6, 2, 13}, {1, 6}, {8, 1, 18}}},
    };
    for (const Case& c : cases) {
        const std::vector<TRefPeak> reference = Exhaustive(c.parts);
        double largest = 0;
        for (const TRefPeak& p : reference) largest = std::max(largest, p.probability);
        std::vector<TRefPeak> expected;
        for (const TRefPeak& p : reference)
            if (p.probability >= 1e-5 * largest) expected.push_back(p);

        TIsotopePatternOptions options = Options(0, 0);
        const TIsotopePattern pattern = CalcIsotopePattern(c.text, options);
        ExpectWellFormed(pattern, options, c.text);
        const std::vector<TIsotopePeak> peaks = PeaksFrom(pattern, 1e-3);
        ASSERT_EQ(peaks.size(), expected.size()) << c.text;
        for (size_t k = 0; k < peaks.size(); ++k) {
            EXPECT_NEAR(peaks[k].MZ, expected[k].mass, 1e-8) << c.text << " #" << k;
            EXPECT_NEAR(peaks[k].Relative, 100 * expected[k].probability / largest, 1e-4)
                << c.text << " #" << k;
        }
    }
}

TEST_F(IsotopePatternTest, NominalPatternsOfLargeMoleculesMatchPlainPolynomialMultiplication) {
    struct Case {
        const char* text;
        int charge;
        std::vector<TPart> parts;
    } cases[] = {
        {"C257H383N65O77S6", 0, {{6, 257}, {1, 383}, {7, 65}, {8, 77}, {16, 6}}}, // insulin
        {"C257H383N65O77S6", 5, {{6, 257}, {1, 383}, {7, 65}, {8, 77}, {16, 6}}}, // its 5+ ion
        {"C2200H3500N600O650S15", 0, {{6, 2200}, {1, 3500}, {7, 600}, {8, 650}, {16, 15}}},
        {"Sn12Br30", -3, {{50, 12}, {35, 30}}},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.text) + " charge " + std::to_string(c.charge);
        const std::vector<TDensePeak> reference = Dense(c.parts);
        double largest = 0;
        for (const TDensePeak& peak : reference) largest = std::max(largest, peak.probability);
        const double size = c.charge == 0 ? 1 : std::abs(c.charge);
        std::vector<TExpectedPeak> expected;
        for (const TDensePeak& peak : reference) {
            if (peak.probability < 1e-5 * largest) continue;
            expected.push_back(
                {(peak.mass - c.charge * ElectronMass) / size, 100 * peak.probability / largest});
        }
        const TIsotopePatternOptions options = Options(c.charge, 0.01, true);
        const TIsotopePattern pattern = CalcIsotopePattern(c.text, options);
        ExpectWellFormed(pattern, options, what);
        const std::vector<TIsotopePeak> peaks = PeaksFrom(pattern, 1e-3);
        ASSERT_EQ(peaks.size(), expected.size()) << what;
        for (size_t k = 0; k < peaks.size(); ++k) {
            // The mean of a tail peak shifts a little with the tiny fine peaks each step drops.
            const double mzTolerance = expected[k].relative >= 1 ? 1e-6 : 5e-5;
            EXPECT_NEAR(peaks[k].MZ, expected[k].mz, mzTolerance) << what << " #" << k;
            EXPECT_NEAR(peaks[k].Relative, expected[k].relative, 1e-3) << what << " #" << k;
        }
    }
}

TEST_F(IsotopePatternTest, MergingWhileBuildingGivesWhatMergingTheWholeFineDistributionGives) {
    // The reference: the fine distribution (resolution 0, a threshold far below the default, so
    // that small fine peaks still count where they merge into larger ones), then merged here the
    // plain way: join the closest neighbours, one pair at a time, until all are the resolution
    // apart. Peptides and insulin have dense fine structure, where combining fine peaks too
    // early while building would join different ones.
    for (const char* text :
         {"C43H66N12O12S2", "C60H100N20O20S2", "C100H150N30O30S3", "C257H383N65O77S6"}) {
        TIsotopePatternOptions fineOptions = Options(0, 0);
        fineOptions.Threshold = 1e-9;
        std::vector<TExpectedPeak> merged;
        for (const TIsotopePeak& p : CalcIsotopePattern(text, fineOptions).Peaks)
            merged.push_back({p.MZ, p.Fraction});
        for (;;) {
            size_t closest = 0;
            double gap = 0.01;
            for (size_t k = 0; k + 1 < merged.size(); ++k)
                if (merged[k + 1].mz - merged[k].mz < gap) {
                    gap = merged[k + 1].mz - merged[k].mz;
                    closest = k;
                }
            if (gap >= 0.01) break;
            TExpectedPeak &left = merged[closest], &right = merged[closest + 1];
            const double total = left.relative + right.relative;
            left.mz += (right.mz - left.mz) * (right.relative / total);
            left.relative = total;
            merged.erase(merged.begin() + static_cast<long>(closest) + 1);
        }
        double largest = 0;
        for (const TExpectedPeak& p : merged) largest = std::max(largest, p.relative);
        std::vector<TExpectedPeak> expected;
        for (const TExpectedPeak& p : merged)
            if (p.relative >= 1e-4 * largest)
                expected.push_back({p.mz, 100 * p.relative / largest});

        const TIsotopePattern pattern = CalcIsotopePattern(text, Options(0, 0.01));
        const std::vector<TIsotopePeak> peaks = PeaksFrom(pattern, 0.01);
        ASSERT_EQ(peaks.size(), expected.size()) << text;
        for (size_t k = 0; k < peaks.size(); ++k) {
            EXPECT_NEAR(peaks[k].MZ, expected[k].mz, 2e-5) << text << " #" << k;
            EXPECT_NEAR(peaks[k].Relative, expected[k].relative, 0.01) << text << " #" << k;
        }
    }
}

TEST_F(IsotopePatternTest, FinePeaksOfEachNominalMassAddUpToTheNominalPeak) {
    for (const char* text : {"C257H383N65O77S6", "Mo12O40P", "SnCl4"}) {
        for (double resolution : {0.001, 0.01, 0.05}) {
            const TIsotopePatternOptions fineOptions = Options(0, resolution);
            const TIsotopePattern fine = CalcIsotopePattern(text, fineOptions);
            const TIsotopePattern nominal = CalcIsotopePattern(text, Options(0, 0.01, true));
            ExpectWellFormed(fine, fineOptions, text);
            std::vector<double> sums(nominal.Peaks.size(), 0.0);
            for (const TIsotopePeak& p : fine.Peaks) {
                size_t nearest = 0;
                for (size_t k = 1; k < nominal.Peaks.size(); ++k)
                    if (std::fabs(nominal.Peaks[k].MZ - p.MZ) <
                        std::fabs(nominal.Peaks[nearest].MZ - p.MZ))
                        nearest = k;
                sums[nearest] += p.Fraction;
            }
            for (size_t k = 0; k < sums.size(); ++k)
                EXPECT_NEAR(sums[k], nominal.Peaks[k].Fraction, 2e-5)
                    << text << " at " << resolution << ", nominal peak " << k;
        }
    }
}

TEST_F(IsotopePatternTest, MeanOfThePatternIsTheAverageMassFromTheAbundances) {
    // Merging keeps every peak's intensity-weighted mean, so the pattern's mean is the formula's
    // average mass from the same table, whatever the resolution. (With the default threshold the
    // dropped tail moves the mean by up to 1e-3 u at resolution 0, where no small fine peak is
    // merged into a larger one; hence a threshold that drops next to nothing.)
    struct Case {
        const char* text;
        std::vector<TPart> parts;
    } cases[] = {
        {"C257H383N65O77S6", {{6, 257}, {1, 383}, {7, 65}, {8, 77}, {16, 6}}},
        {"SnCl2", {{50, 1}, {17, 2}}},
        {"[Cu(NH3)4]SO4", {{29, 1}, {7, 4}, {1, 12}, {16, 1}, {8, 4}}},
    };
    for (const Case& c : cases) {
        double average = 0;
        for (const TPart& part : c.parts) {
            double mass = 0, abundance = 0;
            for (const TIsotope& isotope : KnownIsotopes(part.element)) {
                mass += isotope.Abundance * isotope.Mass;
                abundance += isotope.Abundance;
            }
            average += part.count * mass / abundance;
        }
        for (TIsotopePatternOptions options :
             {Options(0, 0), Options(0, 0.01), Options(0, 0.5), Options(0, 0.01, true)}) {
            options.Threshold = 1e-12;
            const TIsotopePattern pattern = CalcIsotopePattern(c.text, options);
            double mean = 0;
            for (const TIsotopePeak& p : pattern.Peaks) mean += p.Fraction * p.MZ;
            EXPECT_NEAR(mean, average, 1e-6 * (1 + average / 1000))
                << c.text << " at " << options.Resolution << (options.Nominal ? " nominal" : "");
        }
    }
}

TEST_F(IsotopePatternTest, ChargeDividesTheMassLessTheElectronsByTheChargeSize) {
    // With the resolution scaled by the charge size, an ion's pattern is the neutral pattern with
    // every mass moved to (mass - charge x electron mass) / |charge|.
    for (const char* text : {"SO4", "C257H383N65O77S6", "CuSO4-5H2O", "{13C}6H6"}) {
        const TIsotopePattern neutral = CalcIsotopePattern(text, Options(0, 0.01));
        for (int charge : {1, -1, 2, -2, 3, -7}) {
            const double size = std::abs(charge);
            const TIsotopePattern ion = CalcIsotopePattern(text, Options(charge, 0.01 / size));
            ASSERT_EQ(ion.Peaks.size(), neutral.Peaks.size()) << text << " " << charge;
            for (size_t k = 0; k < ion.Peaks.size(); ++k) {
                const double expected = (neutral.Peaks[k].MZ - charge * ElectronMass) / size;
                EXPECT_NEAR(ion.Peaks[k].MZ, expected, 1e-9 * expected) << text << " " << charge;
                EXPECT_NEAR(ion.Peaks[k].Relative, neutral.Peaks[k].Relative, 1e-9) << text;
            }
        }
    }
    // The most extreme charges an int holds still give finite m/z.
    for (int charge : {INT_MIN, INT_MAX}) {
        const TIsotopePattern pattern = CalcIsotopePattern("H2O", Options(charge));
        ASSERT_EQ(pattern.Error, TIsotopePatternError::None);
        for (const TIsotopePeak& p : pattern.Peaks) EXPECT_TRUE(std::isfinite(p.MZ));
    }
}

TEST_F(IsotopePatternTest, ResolutionDecidesWhichPeaksMerge) {
    // Peaks closer than the resolution merge, the closest pair first; those farther stay.
    struct Case {
        double resolution;
        size_t peaks;
    } cases[] = {{0.0, 3}, {0.002, 3}, {0.003, 2}, {0.5, 2}, {1.0, 2}, {1.01, 1}, {100, 1}};
    // CH4 from 0.05 % up: M, then 13C and 2H 0.00292 apart, about 1.003 after M.
    for (const Case& c : cases) {
        TIsotopePatternOptions options = Options(0, c.resolution);
        options.Threshold = 1e-4;
        const TIsotopePattern pattern = CalcIsotopePattern("CH4", options);
        ExpectWellFormed(pattern, options, "CH4 at " + std::to_string(c.resolution));
        EXPECT_EQ(pattern.Peaks.size(), c.peaks) << c.resolution;
    }
}

TEST_F(IsotopePatternTest, ThresholdDropsSmallPeaks) {
    struct Case {
        double threshold;
        size_t peaks;
    } cases[] = {{0.5, 2}, {0.1, 3}, {0.01, 4}, {1e-3, 5}, {1e-4, 6}, {1e-9, 11}};
    // C60 relative to M, C(60, k) r_C^k: 0.649, 0.207, 0.0433, 6.67e-3, 8.08e-4, 8.0e-5, 6.7e-6,
    // 4.8e-7, 3.0e-8, 1.65e-9, then 8.1e-11.
    for (const Case& c : cases) {
        TIsotopePatternOptions options;
        options.Threshold = c.threshold;
        const TIsotopePattern pattern = CalcIsotopePattern("C60", options);
        ExpectWellFormed(pattern, options, "C60 at threshold " + std::to_string(c.threshold));
        EXPECT_EQ(pattern.Peaks.size(), c.peaks) << c.threshold;
    }
}

TEST_F(IsotopePatternTest, DesignationsTakeOneIsotope) {
    struct Case {
        const char* text;
        double monoisotopicMZ;
        size_t peaks;
    } cases[] = {
        {"{13C}", 13.0033548378, 1},
        {"{2H}2{18O}", 2 * 2.014101778 + 17.9991604, 1},
        {"{14C}O2", 14.003241988 + 2 * 15.9949146221, 3}, // not natural, still the table's mass
        {"{99Tc}O4", 98.9062546 + 4 * 15.9949146221, 3},  // an element with no natural isotopes
        {"{13.5C}", 13.5, 1},                             // not a whole number: taken as written
        {"{300C}", 300, 1},                               // no such isotope: the number itself
        {"{C}H4", 12 + 4 * 1.0078250321, 2},              // the most abundant isotope
        {"{U}", 238.0507826, 1},
    };
    for (const Case& c : cases) {
        TIsotopePatternOptions options;
        options.Threshold = 1e-4;
        const TIsotopePattern pattern = CalcIsotopePattern(c.text, options);
        ExpectWellFormed(pattern, options, c.text);
        EXPECT_NEAR(pattern.Peaks.front().MZ, c.monoisotopicMZ, 1e-9) << c.text;
        EXPECT_EQ(pattern.Peaks.size(), c.peaks) << c.text;
    }
    // A designation never depends on the active weight set (the evaluators' {13C} does).
    const TIsotopePattern precise = CalcIsotopePattern("{13C}O2");
    for (int set : {0, 2, 3, 4}) {
        SelectAtomWeightSet(set);
        const TIsotopePattern other = CalcIsotopePattern("{13C}O2");
        ASSERT_EQ(other.Peaks.size(), precise.Peaks.size()) << set;
        for (size_t k = 0; k < other.Peaks.size(); ++k)
            EXPECT_EQ(other.Peaks[k].MZ, precise.Peaks[k].MZ) << set;
    }
}

TEST_F(IsotopePatternTest, FormulasWithoutAPatternGiveAClearError) {
    struct Case {
        const char* text;
        TIsotopePatternError error;
        int element;
        const char* message;
    } cases[] = {
        {"Tc", TIsotopePatternError::NoNaturalComposition, 43,
         "元素 Tc 没有天然同位素组成，无法计算同位素分布。"},
        {"{Pm}Cl3", TIsotopePatternError::NoNaturalComposition, 61,
         "元素 Pm 没有天然同位素组成，无法计算同位素分布。"},
        {"H2O-Ra", TIsotopePatternError::NoNaturalComposition, 88,
         "元素 Ra 没有天然同位素组成，无法计算同位素分布。"},
        {"CuSO4-0.5H2O", TIsotopePatternError::FractionalCount, 8,
         "元素 O 的原子数 4.5 不是整数，无法计算同位素分布。"},
        {"{13C}.5", TIsotopePatternError::FractionalCount, 6,
         "元素 C 的原子数 0.5 不是整数，无法计算同位素分布。"},
        {"", TIsotopePatternError::NoAtoms, 0, "公式中没有原子，无法计算同位素分布。"},
        {"2", TIsotopePatternError::NoAtoms, 0, "公式中没有原子，无法计算同位素分布。"},
        {"H0", TIsotopePatternError::NoAtoms, 0, "公式中没有原子，无法计算同位素分布。"},
        {"h2o", TIsotopePatternError::Unreadable, 0, "公式无法读取，无法计算同位素分布。"},
        {"H2O)", TIsotopePatternError::Unreadable, 0, "公式无法读取，无法计算同位素分布。"},
        {"C100000001", TIsotopePatternError::TooLarge, 0,
         "公式过大（原子或同位素组合过多），无法计算同位素分布。"},
        {"(C1000H1000)1000000000", TIsotopePatternError::TooLarge, 0,
         "公式过大（原子或同位素组合过多），无法计算同位素分布。"},
    };
    for (const Case& c : cases) {
        const TIsotopePattern pattern = CalcIsotopePattern(c.text);
        EXPECT_EQ(pattern.Error, c.error) << c.text;
        EXPECT_EQ(pattern.Element, c.element) << c.text;
        EXPECT_TRUE(pattern.Peaks.empty()) << c.text;
        EXPECT_EQ(IsotopePatternMessage(pattern), c.message) << c.text;
        EXPECT_FALSE(IsotopePatternErrorName(c.error).empty()) << c.text;
    }
    EXPECT_EQ(CalcIsotopePattern("CuSO4-0.5H2O").Count, 4.5);
    // Fractions that add up to whole atoms are whole atoms.
    EXPECT_EQ(CalcIsotopePattern("2(H0.5)").Error, TIsotopePatternError::None);
    EXPECT_EQ(CalcIsotopePattern("(H0.1)10").Error, TIsotopePatternError::None);
    EXPECT_EQ(IsotopePatternMessage(CalcIsotopePattern("H2O")), "");
    EXPECT_EQ(IsotopePatternErrorName(TIsotopePatternError::NoNaturalComposition),
              "no-natural-composition");
}

TEST_F(IsotopePatternTest, FormulasNeedingMoreWorkThanTheLimitAreRefusedRatherThanComputed) {
    // Giants of heavy many-isotope elements (Pb100000) need more than the default limit and take
    // seconds to find out; a low limit shows the same on smaller formulas at once.
    struct Case {
        const char* text;
        double maxProducts;
        bool refused;
    } cases[] = {
        {"Sn1000", 1e6, true},
        {"Mo132O372", 1e6, true},
        {"C257H383N65O77S6", 1e6, false}, // needs about 55 000
        {"Sn100", 1e9, false},            // heavy, yet well within the default
        {"Sn100", std::numeric_limits<double>::infinity(), false},
    };
    for (const Case& c : cases) {
        TIsotopePatternOptions options;
        options.MaxProducts = c.maxProducts;
        const TIsotopePattern pattern = CalcIsotopePattern(c.text, options);
        if (c.refused) {
            EXPECT_EQ(pattern.Error, TIsotopePatternError::TooLarge) << c.text;
            EXPECT_TRUE(pattern.Peaks.empty()) << c.text;
        } else {
            ExpectWellFormed(pattern, options, c.text);
        }
    }
}

TEST_F(IsotopePatternTest, OptionsOutOfRangeAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double resolution, threshold, maxProducts;
        bool valid;
    } cases[] = {
        {0.01, 1e-6, 1e9, true},   {0, 1e-6, 1e9, true},    {1e6, 0.5, 1e9, true},
        {0.01, 1e-300, 1e9, true}, {0.01, 1e-6, inf, true}, {-0.01, 1e-6, 1e9, false},
        {nan, 1e-6, 1e9, false},   {inf, 1e-6, 1e9, false}, {0.01, 0, 1e9, false},
        {0.01, 1, 1e9, false},     {0.01, -1, 1e9, false},  {0.01, nan, 1e9, false},
        {0.01, 1e-6, 0, false},    {0.01, 1e-6, -1, false}, {0.01, 1e-6, nan, false},
    };
    for (const Case& c : cases) {
        TIsotopePatternOptions options;
        options.Resolution = c.resolution;
        options.Threshold = c.threshold;
        options.MaxProducts = c.maxProducts;
        const TIsotopePattern pattern = CalcIsotopePattern("H2O", options);
        EXPECT_EQ(pattern.Error == TIsotopePatternError::None, c.valid)
            << c.resolution << " " << c.threshold << " " << c.maxProducts;
        if (!c.valid) {
            EXPECT_EQ(pattern.Error, TIsotopePatternError::BadOptions);
            EXPECT_EQ(IsotopePatternMessage(pattern),
                      "分辨率、阈值或计算量上限无效，无法计算同位素分布。");
        }
    }
}

TEST_F(IsotopePatternTest, RandomFormulasGiveWellFormedPatternsOrTheRightError) {
    FormulaGenerator generator(99);
    int patterns = 0;
    for (int k = 0; k < 1500; ++k) {
        const std::string text = generator.Formula();
        if (CheckFormula(text) != 0) continue;
        TIsotopicComposition composition;
        ASSERT_TRUE(ReadIsotopicComposition(text, composition)) << text;
        double atoms = 0;
        for (int e = 1; e <= ElementCount; ++e) atoms += composition.Totals[e];
        if (atoms > 40) continue; // keep heavy many-isotope giants out of a unit test
        const TIsotopePatternOptions options;
        const TIsotopePattern pattern = CalcIsotopePattern(text, options);
        switch (pattern.Error) {
        case TIsotopePatternError::None:
            ExpectWellFormed(pattern, options, text);
            ++patterns;
            break;
        case TIsotopePatternError::NoNaturalComposition:
            EXPECT_FALSE(HasNaturalComposition(pattern.Element)) << text;
            break;
        case TIsotopePatternError::FractionalCount:
            EXPECT_NE(pattern.Count, std::round(pattern.Count)) << text;
            break;
        case TIsotopePatternError::NoAtoms:
            EXPECT_EQ(atoms, 0) << text;
            break;
        default:
            ADD_FAILURE() << text << ": " << IsotopePatternMessage(pattern);
        }
    }
    EXPECT_GT(patterns, 20);
}

TEST_F(IsotopePatternTest, TheSameInputGivesTheSamePattern) {
    const TIsotopePattern first = CalcIsotopePattern("C257H383N65O77S6");
    const TIsotopePattern second = CalcIsotopePattern("C257H383N65O77S6");
    ASSERT_EQ(first.Peaks.size(), second.Peaks.size());
    for (size_t k = 0; k < first.Peaks.size(); ++k) {
        EXPECT_EQ(first.Peaks[k].MZ, second.Peaks[k].MZ);
        EXPECT_EQ(first.Peaks[k].Fraction, second.Peaks[k].Fraction);
    }
}

TEST_F(IsotopePatternTest, ARaisedCancelFlagEndsTheComputation) {
    std::atomic<bool> cancel{true};
    EXPECT_EQ(CalcIsotopePattern("C257H383N65O77S6", {}, &cancel).Error,
              TIsotopePatternError::Cancelled);
    cancel = false;
    EXPECT_EQ(CalcIsotopePattern("C257H383N65O77S6", {}, &cancel).Error,
              TIsotopePatternError::None);

    // Raised from another thread while a long computation (seconds, with no work limit) runs on
    // a worker.
    cancel = false;
    TIsotopePatternOptions unlimited;
    unlimited.MaxProducts = std::numeric_limits<double>::infinity();
    TIsotopePattern result;
    std::thread worker([&] { result = CalcIsotopePattern("O1000000", unlimited, &cancel); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    cancel = true;
    worker.join();
    EXPECT_EQ(result.Error, TIsotopePatternError::Cancelled);
    EXPECT_EQ(IsotopePatternMessage(result), "同位素分布的计算已取消。");
}

TEST_F(IsotopePatternTest, WorkersComputeWhileTheGuiThreadUsesTheEngine) {
    // The pattern reads no mutable engine state, so the GUI thread may switch weight sets and
    // evaluate formulas (raising and clearing the error flag) meanwhile.
    const TIsotopePattern expected = CalcIsotopePattern("C257H383N65O77S6");
    std::vector<TIsotopePattern> results(2);
    std::atomic<int> running{2};
    std::vector<std::thread> workers;
    for (auto& result : results)
        workers.emplace_back([&] {
            for (int k = 0; k < 5; ++k) result = CalcIsotopePattern("C257H383N65O77S6");
            --running;
        });
    for (int k = 0; running > 0; ++k) {
        SelectAtomWeightSet(k % WeightSetCount);
        CalcFormulaWeight(k % 2 ? "h2o" : "CuSO4-5H2O");
    }
    for (std::thread& worker : workers) worker.join();
    for (const TIsotopePattern& result : results) {
        ASSERT_EQ(result.Peaks.size(), expected.Peaks.size());
        for (size_t k = 0; k < result.Peaks.size(); ++k)
            EXPECT_EQ(result.Peaks[k].MZ, expected.Peaks[k].MZ);
    }
}
