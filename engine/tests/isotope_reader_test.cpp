// The reader behind isotope patterns: plain atoms and isotope designations apart, and totals that
// are exactly CountElements' counts.
#include "engine_fixture.h"
#include "formula_generator.h"
#include "isotope_reader.h"

#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace chem;

using IsotopeReaderTest = EngineTest;

namespace {

// An expected plain-atom count for one element number. The count is a double because fractional
// counts such as the 0.5 in "0.5H2O" occur.
struct TNatural {
    int element;
    double count;
};

// Compares the object bytes rather than using ==, so the totals must match CountElements bit for
// bit. Unlike ==, this tells 0.0 from -0.0.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Totals against CountElements, and plain plus designated atoms against the totals.
void ExpectConsistent(const std::string& text) {
    TIsotopicComposition composition;
    // A failed ASSERT here returns only from this helper. The calling test still goes on to its
    // next case.
    ASSERT_TRUE(ReadIsotopicComposition(text, composition)) << text;
    TElementCounts counts, masses;
    CountElements(text, counts, masses);
    // Natural plus every designation's count, per element, must add back up to the totals.
    TElementCounts sum = composition.Natural;
    for (const TDesignatedAtoms& d : composition.Designated) sum[d.Element] += d.Count;
    for (int e = 1; e <= ElementCount; ++e) {
        // Totals must be exactly CountElements' counts, not merely close to them.
        EXPECT_TRUE(SameBits(composition.Totals[e], counts[e]))
            << text << " " << ElementSymbols[e] << ": " << composition.Totals[e] << " vs "
            << counts[e];
        // The tolerance grows with the count, because summing the designations can round
        // differently. For a count of 12 it is 1.3e-8.
        EXPECT_NEAR(sum[e], composition.Totals[e], 1e-9 * (1 + counts[e]))
            << text << " " << ElementSymbols[e];
    }
}

} // namespace

// Each case gives the expected plain atoms per element and the designations in the order they are
// met.
TEST_F(IsotopeReaderTest, KeepsDesignationsApartFromPlainAtoms) {
    struct Case {
        const char* text;
        std::vector<TNatural> natural;
        std::vector<TDesignatedAtoms> designated;
    } cases[] = {
        {"CuSO4-5H2O", {{1, 10}, {8, 9}, {16, 1}, {29, 1}}, {}},
        {"{13C}O2", {{8, 2}}, {{6, true, 13, 1}}},
        {"{C}O2", {{8, 2}}, {{6, false, 0, 1}}},
        {"CH3{13C}H2OH", {{1, 6}, {6, 1}, {8, 1}}, {{6, true, 13, 1}}},
        // One entry per designation, however it is written and wherever it stands.
        {"{13C}2{13.0C}-({13C}H4)3", {{1, 12}}, {{6, true, 13, 6}}},
        {"{13.5C}{13C}{C}", {}, {{6, true, 13.5, 1}, {6, true, 13, 1}, {6, false, 0, 1}}},
        {"2({2H}2O)3", {{8, 6}}, {{1, true, 2, 12}}},
        {"{99Tc}O4", {{8, 4}}, {{43, true, 99, 1}}},
        {"[Cu(NH3)4]SO4", {{1, 12}, {7, 4}, {8, 4}, {16, 1}, {29, 1}}, {}},
        {"0.5H2O", {{1, 1}, {8, 0.5}}, {}},
        {"H2O+", {{1, 2}, {8, 1}}, {}},
        {"2+H", {{1, 1}}, {}},
        {"2", {}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        TIsotopicComposition composition;
        ASSERT_TRUE(ReadIsotopicComposition(c.text, composition)) << c.text;
        TElementCounts expected{};
        for (const TNatural& n : c.natural) expected[n.element] = n.count;
        // Runs over all SlotCount slots, not only the elements. Since expected is
        // zero-initialised, every unlisted slot must read exactly 0.
        for (int e = 0; e < SlotCount; ++e)
            EXPECT_EQ(composition.Natural[e], expected[e]) << c.text << " " << ElementSymbols[e];
        // The sizes are asserted first, so indexing Designated[k] below stays in range.
        ASSERT_EQ(composition.Designated.size(), c.designated.size()) << c.text;
        for (size_t k = 0; k < c.designated.size(); ++k) {
            const TDesignatedAtoms &got = composition.Designated[k], &want = c.designated[k];
            EXPECT_EQ(got.Element, want.Element) << c.text << " #" << k;
            EXPECT_EQ(got.HasMassNumber, want.HasMassNumber) << c.text << " #" << k;
            EXPECT_EQ(got.MassNumber, want.MassNumber) << c.text << " #" << k;
            EXPECT_EQ(got.Count, want.Count) << c.text << " #" << k;
        }
        // In "{13C}2{13.0C}-({13C}H4)3" the 2, 1 and 3 carbons collapse into one entry of 6. The
        // mass number 13.0 counts as 13.
        ExpectConsistent(c.text);
    }
}

TEST_F(IsotopeReaderTest, TotalsAreCountElementsCountsForRandomFormulas) {
    // A fixed seed keeps the 3000 formulas the same on every run.
    FormulaGenerator generator(20240515);
    int checked = 0;
    for (int k = 0; k < 3000; ++k) {
        const std::string text = generator.Formula();
        // Only formulas that CheckFormula accepts (returns 0) are compared.
        if (CheckFormula(text) != 0) continue;
        ExpectConsistent(text);
        ++checked;
    }
    // At least 2000 must pass the check, so that skipping cannot quietly empty the test.
    EXPECT_GT(checked, 2000);
}

TEST_F(IsotopeReaderTest, TotalsAreCountElementsCountsForTheSampleCorpus) {
    // ZERAFIN_SAMPLE_CORPUS names a file read one formula per line.
    std::ifstream corpus(ZERAFIN_SAMPLE_CORPUS);
    ASSERT_TRUE(corpus) << ZERAFIN_SAMPLE_CORPUS;
    int checked = 0;
    for (std::string line; std::getline(corpus, line);) {
        if (CheckFormula(line) != 0) continue;
        ExpectConsistent(line);
        ++checked;
    }
    EXPECT_GT(checked, 1000);
}

TEST_F(IsotopeReaderTest, RefusesWhatDoesNotRead) {
    const char* texts[] = {
        "h2o",    "H2O)",    "(H2O",  "([)]",   "Xx",       "C{13C",     "{13}",
        "{}",     "{13C}}",  "{1C2}", "{13CO}", "H..2",     "H2 O",      "Na+Cl\xc2",
        "C1.2.3", "{2.2.H}", "(H)..", "<H>}",   "{13C}{Q}", "2(H)1.1.1",
    };
    for (const char* text : texts) {
        TIsotopicComposition composition;
        EXPECT_FALSE(ReadIsotopicComposition(text, composition)) << text;
    }
}

TEST_F(IsotopeReaderTest, NeverTouchesTheErrorFlag) {
    // The reader runs on worker threads, so it must not write the engine's global state.
    for (bool flag : {false, true}) {
        for (const char* text : {"H2O", "h2o", "{13C}O2", "Xx", "(("}) {
            FormulaErrorFlag = flag;
            TIsotopicComposition composition;
            // The result is ignored: only the flag is checked, on good and bad input alike.
            ReadIsotopicComposition(text, composition);
            EXPECT_EQ(FormulaErrorFlag, flag) << text;
        }
    }
}

TEST_F(IsotopeReaderTest, JunkNeitherCrashesNorReadsPastTheText) {
    // Under the sanitizers this also shows that no read leaves the text.
    std::mt19937 random(7);
    // The point appears twice, so it is drawn twice as often as any other character.
    const std::string alphabet = "HCONaClS{}()[]<>+-=\\0123456789..xQ";
    for (int k = 0; k < 20000; ++k) {
        std::string text;
        // Lengths run from 0 to 15, so the empty text is covered.
        const int length = static_cast<int>(random() % 16);
        for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        // The view passed below ends at the last byte, with no zero after it.
        const std::vector<char> exact(text.begin(), text.end()); // no terminator to lean on
        TIsotopicComposition composition;
        const bool read =
            ReadIsotopicComposition(std::string_view(exact.data(), exact.size()), composition);
        // The reader has already run on every junk text, so crashes are caught even for texts the
        // check rejects.
        if (CheckFormula(text) != 0) continue;
        EXPECT_TRUE(read) << text << ": every formula the check accepts reads";
        if (read) ExpectConsistent(text);
    }
}
