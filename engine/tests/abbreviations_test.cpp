// The shipped list of common abbreviations: loadable as a short-name list, and harmless.
#include "engine_fixture.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

using namespace chem;

namespace {

struct TRow {
    std::string Name, Value;
};

// The short-name list file format: one name=value per line, split at the first '=', CR LF ends.
std::vector<TRow> ReadList() {
    // Binary mode keeps the CR bytes, so the checks below see the line endings exactly as stored.
    std::ifstream in(ZERAFIN_ABBREVIATIONS, std::ios::binary);
    EXPECT_TRUE(in) << ZERAFIN_ABBREVIATIONS;
    std::stringstream content;
    content << in.rdbuf();
    const std::string text = content.str();
    EXPECT_TRUE(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        << "every line, the last one too, ends in CR LF";
    std::vector<TRow> rows;
    std::istringstream lines(text);
    // getline splits at LF only, leaving each CR at the end of its line to be checked and
    // stripped.
    for (std::string line; std::getline(lines, line);) {
        EXPECT_FALSE(line.empty() || line.back() != '\r') << "a line without CR LF: " << line;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t eq = line.find('=');
        EXPECT_NE(eq, std::string::npos) << line;
        // A line without '=' fails the check above but still yields a row, with the whole line as
        // name and an empty value.
        rows.push_back({line.substr(0, eq), eq == std::string::npos ? "" : line.substr(eq + 1)});
    }
    return rows;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

class AbbreviationsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        rows_ = ReadList();
        // Rows are added in file order, which the expansion tests depend on, since later pairs are
        // substituted first.
        for (const TRow& r : rows_) AddShortName(r.Name, r.Value);
    }
    std::vector<TRow> rows_;
};

} // namespace

TEST_F(AbbreviationsTest, TheListHoldsTheCommonGroups) {
    const char* expected[] = {"Me",  "Et", "nPr",  "iPr", "nBu",  "tBu", "Ph",   "Bn",
                              "Bz",  "Ts", "Boc",  "Cbz", "Fmoc", "OAc", "OMe",  "py",
                              "bpy", "en", "acac", "Cp",  "dppe", "THF", "DMSO", "DMF"};
    for (const char* name : expected)
        EXPECT_TRUE(std::any_of(rows_.begin(), rows_.end(), [&](const TRow& r) {
            return r.Name == name;
        })) << name;
}

TEST_F(AbbreviationsTest, NoNameIsAnElementSymbolOrBreaksTheEditorsRules) {
    std::vector<std::string> seen;
    for (const TRow& r : rows_) {
        EXPECT_FALSE(r.Name.empty());
        for (int e = 1; e <= ElementCount; ++e) EXPECT_NE(r.Name, ElementSymbols[e]) << r.Name;
        EXPECT_EQ(r.Name.find_first_of("<>= \t"), std::string::npos) << r.Name;
        EXPECT_NE(r.Name[0], '_') << r.Name << " would be switched off";
        // The editor gives names that differ only in letter case the value of the first.
        const std::string lower = Lower(r.Name);
        // The count is over lower-cased names, so "Bn" and "BN" in one list fail here.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), lower), 0) << r.Name;
        seen.push_back(lower);
    }
}

TEST_F(AbbreviationsTest, EveryValueIsAValidFormula) {
    for (const TRow& r : rows_) {
        // Values are written bare in the file; the list holds them inside angle brackets, as the
        // expected result in EachNameExpandsWhole shows.
        EXPECT_FALSE(HasAngleBrackets(r.Value)) << r.Name;
        EXPECT_EQ(CheckFormula(r.Value), 0) << r.Name << "=" << r.Value;
        EXPECT_GT(CalcFormulaWeight(r.Value), 0) << r.Name;
    }
}

// A name that holds a shorter one must stand after it, or the shorter one is replaced inside it.
TEST_F(AbbreviationsTest, EachNameExpandsWhole) {
    // Equality also shows that no other name was substituted inside the name before it expanded,
    // or inside its inserted value afterwards.
    for (const TRow& r : rows_) EXPECT_EQ(ExpandShortNames(r.Name), "<" + r.Value + ">") << r.Name;
}

TEST_F(AbbreviationsTest, TheGroupsWeighWhatTheyAre) {
    struct Case {
        const char* typed;
        const char* formula;
    } cases[] = {
        {"Me2O", "C2H6O"},
        {"Ph3P", "C18H15P"},
        {"Et2O", "C4H10O"},
        {"Boc2O", "C10H18O5"},
        {"Pd(OAc)2", "C4H6O4Pd"},
        {"TsCl", "C7H7ClO2S"},
        {"Fe(acac)3", "C15H21FeO6"},
        {"[Ru(bpy)3]Cl2", "C30H24Cl2N6Ru"},
        {"Cp2Fe", "C10H10Fe"},
        {"NiCl2(dppe)", "C26H24Cl2NiP2"},
        {"OMe", "CH3O"},
        {"Mes", "C9H11"},
    };
    for (const Case& c : cases) {
        // Expanding first means CheckFormula and CountElements see only formula text and angle
        // brackets, never a short name.
        const std::string expanded = ExpandShortNames(c.typed);
        ASSERT_EQ(CheckFormula(expanded), 0) << c.typed;
        TElementCounts counts, masses, expectedCounts, expectedMasses;
        CountElements(expanded, counts, masses);
        CountElements(c.formula, expectedCounts, expectedMasses);
        // Only atom counts are compared; the masses filled alongside are not checked.
        for (int e = 1; e <= ElementCount; ++e)
            EXPECT_EQ(counts[e], expectedCounts[e]) << c.typed << " element " << e;
    }
}
