/*
 * Tests CorrectLetterCase, which re-cases a text into readings that pass the symbol check, hands
 * each to a callback that can stop the search, and reports the best reading and whether the search
 * ran to its end. The order of the readings is held to ReferenceSearch, a plain restatement that
 * runs FindBadSymbol over the whole text on every step. The best reading is held to the one with
 * the fewest CountPairDifferences from the typed text.
 */
#include "engine_fixture.h"
#include "formula_generator.h"

#include <cctype>
#include <climits>

using namespace chem;

using CaseSearchTest = EngineTest;

namespace {

struct Search {
    std::vector<std::string> candidates;
    std::string best;
    bool complete = false;

    explicit Search(std::string_view text, size_t limit = SIZE_MAX,
                    long maxPasses = UnboundedCaseSearch) {
        complete = CorrectLetterCase(
            [&](const std::string& c) {
                // Returning false after the limit-th reading ends the search there.
                candidates.push_back(c);
                return candidates.size() < limit;
            },
            text, best, maxPasses);
    }
};

// The search with a full symbol scan on every pass, to hold the resumed scan to the same result.
std::vector<std::string> ReferenceSearch(const std::string& text) {
    std::vector<std::string> found;
    std::vector<int> pairs;
    int angle = 0;
    // Pair positions are the 1-based places of a letter that follows another letter outside angle
    // brackets, where case decides between one two-letter symbol and two symbols.
    for (int i = 1; i <= static_cast<int>(text.size()); ++i) {
        const char c = text[i - 1];
        angle += c == '<' ? 1 : c == '>' ? -1 : 0;
        if (i >= 2 && angle == 0 && std::isalpha(static_cast<unsigned char>(c)) &&
            std::isalpha(static_cast<unsigned char>(text[i - 2])))
            pairs.push_back(i);
    }
    // Starts with every letter capital, then advances by lowering a position and raising
    // everything after it again.
    std::string w = text;
    for (char& c : w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto raiseAfter = [&](int pos) {
        for (size_t i = pos; i < w.size(); ++i)
            w[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[i])));
    };
    auto lower = [&](int pos) {
        w[pos - 1] = static_cast<char>(std::tolower(static_cast<unsigned char>(w[pos - 1])));
    };
    const int n = static_cast<int>(w.size());
    for (;;) {
        int p = FindBadSymbol(w);
        if (p == 0) {
            found.push_back(w);
            p = pairs.empty() ? 0 : pairs.back();
        }
        // A capital at the fault is lowered if it is the last byte. If the next letter is also a
        // capital, that next letter is lowered to join it. Otherwise the capital itself is
        // lowered; in both of these last two cases everything after is raised again.
        if (p >= 1 && std::isupper(static_cast<unsigned char>(w[p - 1]))) {
            if (p == n) {
                lower(p);
            } else if (std::isupper(static_cast<unsigned char>(w[p]))) {
                lower(p + 1);
                raiseAfter(p + 1);
            } else {
                lower(p);
                raiseAfter(p);
            }
            continue;
        }
        // When the fault is not a capital to lower, carry to the rightmost pair position before it
        // that is still capital, lower it and raise the rest; with none left the search ends. For
        // "co": CO is recorded, its last pair is lowered to give Co, that is recorded, and no
        // carry remains.
        int carry = 0;
        for (int q : pairs)
            if (q < p && std::isupper(static_cast<unsigned char>(w[q - 1]))) carry = q;
        if (carry == 0) return found;
        lower(carry);
        raiseAfter(carry);
    }
}

} // namespace

TEST_F(CaseSearchTest, CandidatesComeInOrderWithTheBestReading) {
    struct Case {
        const char* text;
        std::vector<std::string> candidates;
        const char* best;
    } cases[] = {
        {"co", {"CO", "Co"}, "Co"},
        {"CO", {"CO", "Co"}, "CO"},
        {"nacl", {"NaCl"}, "NaCl"},
        {"NACL", {"NaCl"}, "NaCl"},
        {"cuso4", {"CUSO4", "CuSO4"}, "CuSO4"},
        {"CUSO4", {"CUSO4", "CuSO4"}, "CUSO4"},
        {"hcl", {"HCl"}, "HCl"},
        {"h2o", {"H2O"}, "H2O"},
        {"h", {"H"}, "H"},
        {"bR", {"Br"}, "Br"},
        {"xe", {"Xe"}, "Xe"},
        {"ac", {"Ac"}, "Ac"},
        {"caco3", {"CAcO3", "CaCO3", "CaCo3"}, "CaCo3"},
        {"ch3cooh", {"CH3COOH", "CH3CoOH"}, "CH3CoOH"},
        {"COCO", {"COCO", "COCo", "CoCO", "CoCo"}, "COCO"},
        {"<CH3>cooh", {"<CH3>COOH", "<CH3>CoOH"}, "<CH3>CoOH"},
        {"xx", {}, ""},
        {"X", {}, ""},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        Search s(c.text);
        EXPECT_EQ(s.candidates, c.candidates) << c.text;
        EXPECT_EQ(s.best, c.best) << c.text;
        EXPECT_TRUE(s.complete) << c.text;
    }
}

TEST_F(CaseSearchTest, ExpandedValuesGetTheirSmallLettersBack) {
    Search s("<C6H5>cl");
    EXPECT_EQ(s.candidates, std::vector<std::string>{"<C6H5>Cl"});
}

TEST_F(CaseSearchTest, EveryIndependentAmbiguityDoublesTheCandidates) {
    EXPECT_EQ(Search("COCOCO").candidates.size(), 8u);
    EXPECT_EQ(Search("cococococo").candidates.size(), 32u);
}

TEST_F(CaseSearchTest, TheCallbackEndsTheSearchAndKeepsTheBestFoundSoFar) {
    // Fifteen "co" and one "CO" make 16 independent pairs, so there are 2^16 = 65536 readings, all
    // under the limit of 100000.
    const std::string text = "cococococococococococococococoCO"; // 2^16 readings in all
    Search all(text, 100000);
    ASSERT_EQ(all.candidates.size(), 65536u);

    Search bounded(text, 1000);
    EXPECT_FALSE(bounded.complete);
    ASSERT_EQ(bounded.candidates.size(), 1000u);
    EXPECT_TRUE(
        std::equal(bounded.candidates.begin(), bounded.candidates.end(), all.candidates.begin()))
        << "the candidates up to the bound are the first ones of the whole search";
    int fewest = INT_MAX;
    std::string expectedBest;
    // When stopped at 1000, the search must still report the best among those 1000: the first with
    // the fewest pair differences.
    for (const std::string& c : bounded.candidates)
        if (int d = CountPairDifferences(c, text); d < fewest) {
            fewest = d;
            expectedBest = c;
        }
    EXPECT_EQ(bounded.best, expectedBest);
}

TEST_F(CaseSearchTest, APassBoundStopsASearchWhoseReadingsAllFailLate) {
    // Every reading of the "co" pairs fails at the final X, so no callback ever gets a say.
    std::string text;
    for (int i = 0; i < 40; ++i) text += "co";
    text += "x";
    // Only the pass bound of 100000 ends this search, which otherwise has 2^40 readings to try.
    Search s(text, SIZE_MAX, 100000);
    EXPECT_FALSE(s.complete);
    EXPECT_TRUE(s.candidates.empty());
    EXPECT_EQ(s.best, "");
}

TEST_F(CaseSearchTest, ResumedScanFindsWhatTheFullScanFinds) {
    FormulaGenerator generator(5);
    for (int i = 0; i < 400; ++i) {
        std::string text = generator.Formula();
        // Long texts, and searches that hit the bound of 5000, are skipped, since ReferenceSearch
        // has no bound.
        if (text.size() > 40) continue;
        // Two iterations in three have their capitals lowered, so both small-typed and generated
        // letter case are searched.
        for (char& c : text)
            if (std::isupper(static_cast<unsigned char>(c)) && i % 3 != 0)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        Search s(text, 5000);
        if (!s.complete) continue;
        EXPECT_EQ(s.candidates, ReferenceSearch(text)) << text;
    }
}

TEST_F(CaseSearchTest, PairDifferencesCountOnlyPairPositions) {
    // Only pair positions count. In "cuso4" they are u, s and o, and against "CuSO4" the s and o
    // differ, giving 2. Letters inside angle brackets, and letters after digits, never count.
    EXPECT_EQ(CountPairDifferences("CO", "co"), 1);
    EXPECT_EQ(CountPairDifferences("CuSO4", "cuso4"), 2);
    EXPECT_EQ(CountPairDifferences("<Ab>", "<AB>"), 0);
    EXPECT_EQ(CountPairDifferences("H2O", "h2o"), 0);
}
