// zerafin-calc run as a separate process, as scripts use it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Holds one finished run. out is the calculator's standard output as read from the pipe, err is
// its standard error read back from a file, and status is the exit code, or -1 when the process
// did not exit normally.
struct RunResult {
    std::string out;
    std::string err;
    int status = -1;
};

// Wraps s in single quotes for /bin/sh, which expands nothing inside them. Each embedded quote
// becomes '\'' (close, escaped quote, reopen), so a'b is written as 'a'\''b'. Spaces, tabs,
// control bytes and an empty string all reach argv unchanged; the empty --ini case relies on this.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Reads the whole file as bytes. A file that cannot be opened yields an empty string, because
// nothing is extracted from the unopened buffer; the reference-data test asserts non-emptiness for
// that reason.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Runs the calculator with args, feeding input on standard input.
RunResult RunCalc(const std::vector<std::string>& args, const std::string& input = "") {
    // mkstemp needs a writable array ending in XXXXXX and fills it in place. Standard input comes
    // from this file rather than from a pipe, so popen only has to read the child's standard
    // output.
    char inputPath[] = "/tmp/calc-input-XXXXXX";
    const int fd = mkstemp(inputPath);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(fd);
    // Standard error goes to a sibling file so it can be checked apart from the table or JSON on
    // standard output.
    const std::string errPath = std::string(inputPath) + ".err";
    // ZERAFIN_CALC is a macro holding the command to run; each argument is appended after Quote
    // has protected it.
    std::string command = ZERAFIN_CALC;
    for (const std::string& a : args) command += " " + Quote(a);
    command += " <" + std::string(inputPath) + " 2>" + errPath;
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    char buf[4096];
    // Reads standard output in 4096-byte chunks until end of file, so output of any length is kept
    // whole.
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) r.out.append(buf, n);
    // pclose waits for the child and returns its wait status. WEXITSTATUS is only meaningful when
    // WIFEXITED holds, so a death by signal is recorded as -1.
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The error file is read only after pclose, once the child has finished writing to it. Both
    // temporary files are then removed.
    r.err = ReadAll(errPath);
    unlink(inputPath);
    unlink(errPath.c_str());
    return r;
}

// Writes content verbatim, with the CR LF line ends the callers give, and returns the path. The
// caller must unlink it.
std::string TempIni(const std::string& content) {
    char path[] = "/tmp/calc-ini-XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    close(fd);
    return path;
}

} // namespace

// Each argument gives one tab-separated line: the input, the weight and the condensed formula. The
// exit status is 1 as soon as any line is refused, even when later lines such as NaCl are valid.
TEST(CalcCli, TableLinesAndTheExitStatus) {
    RunResult r = RunCalc({"H2O", "CuSO4-5H2O"});
    EXPECT_EQ(r.out, "H2O\t18.0153\tH2O\nCuSO4-5H2O\t249.6850\tH10SCuO9\n");
    EXPECT_EQ(r.status, 0);

    r = RunCalc({"nacl", "H<2>", "NaCl"});
    EXPECT_EQ(
        r.out,
        "nacl\t分子式中有非法元素符号！(第 1 个字符)\nH<2>\t分子式中有非法字符！(第 2 个字符)\n"
        "NaCl\t58.4425\tNaCl\n");
    EXPECT_EQ(r.status, 1);
}

// The byte-order mark is dropped, CR before LF is removed, and a last line without LF is still
// evaluated. Empty input prints nothing.
TEST(CalcCli, StandardInputLines) {
    // A byte-order mark, CR LF line ends and a last line without a line end.
    const RunResult r = RunCalc({}, "\xEF\xBB\xBFH2O\r\nNaCl\nHCl");
    EXPECT_EQ(r.out, "H2O\t18.0153\tH2O\nNaCl\t58.4425\tNaCl\nHCl\t36.4606\tHCl\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(RunCalc({}, "").out, "");
}

TEST(CalcCli, SetsAndDecimals) {
    // --decimals 0 turns the 36.5 of --set 2 into 37.
    EXPECT_EQ(RunCalc({"--set", "2", "--decimals", "0", "HCl"}).out, "HCl\t37\tHCl\n")
        << "36.5 rounds away from zero";
    EXPECT_EQ(RunCalc({"--decimals", "2", "--auto", "H2O"}).out, "H2O\t18.01528\tH2O\n")
        << "--auto wins over --decimals";
    // The --set=N spelling is accepted as well as --set N.
    EXPECT_EQ(RunCalc({"--set=4", "{C}O2"}).out, "{C}O2\t43.9898\tCO2\n");
}

// The key order and every number are compared byte for byte. A refused line, as the second check
// shows, carries only input, expanded, code, message and position.
TEST(CalcCli, JsonGivesExactlyTheDocumentedKeys) {
    const RunResult r = RunCalc({"--json", "H2O"});
    EXPECT_EQ(r.out,
              "{\"input\":\"H2O\",\"expanded\":\"H2O\",\"code\":0,\"message\":\"正确！\","
              "\"weight\":18.015280000000001,\"live_weight\":18.015280000000001,"
              "\"weight_text\":\"18.0153\",\"condensed\":\"H2O\",\"unsaturation\":0,"
              "\"elements\":[{\"symbol\":\"H\",\"count\":2,\"count_text\":\"2\","
              "\"mass\":2.0158800000000001,\"mass_text\":\"2.0159\",\"percent_text\":\"11.1898%\"},"
              "{\"symbol\":\"O\",\"count\":1,\"count_text\":\"1\",\"mass\":15.9994,"
              "\"mass_text\":\"15.9994\",\"percent_text\":\"88.8102%\"}],\"short_rows\":[],"
              "\"hill\":\"H2O\",\"monoisotopic\":18.0105647}\n");
    EXPECT_EQ(RunCalc({"--json", "h2o"}).out, "{\"input\":\"h2o\",\"expanded\":\"h2o\",\"code\":5,"
                                              "\"message\":\"分子式中有非法元素符号！\","
                                              "\"position\":[1,1]}\n");
}

// The short name Me is substituted before evaluation, as expanded shows with <CH3>, while
// candidates keep the name as typed. --limit 3 cuts the list at three. An input with an illegal
// character gets an empty list and an empty best.
TEST(CalcCli, JsonCandidatesAreBoundedAndCollapsed) {
    const std::string ini = TempIni("[User Define Shortened Form]\r\nMe=CH3\r\n");
    RunResult r = RunCalc({"--json", "--correct", "--ini", ini, "Mecooh"});
    EXPECT_NE(r.out.find("\"candidates\":[\"MeCOOH\",\"MeCoOH\"],\"best\":\"MeCoOH\""),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"expanded\":\"<CH3>cooh\""), std::string::npos) << r.out;

    r = RunCalc({"--json", "--correct", "--limit", "3", "cococococo"});
    EXPECT_NE(r.out.find("\"candidates\":[\"COCOCOCOCO\",\"COCOCOCOCo\",\"COCOCOCoCO\"]"),
              std::string::npos)
        << r.out;

    r = RunCalc({"--json", "--correct", "H<2>"});
    EXPECT_NE(r.out.find("\"candidates\":[],\"best\":\"\""), std::string::npos) << r.out;
    unlink(ini.c_str());
}

// Precise=2 in the settings file sets two decimals, 94.11 and 77.10. The short name's own row
// appears in the JSON. With --no-short, Ph is not expanded, so PhOH is refused and the status is
// 1.
TEST(CalcCli, ShortNamesFromTheSettingsFileAndTheirRows) {
    const std::string ini = TempIni("[Calculation]\r\nPrecise=2\r\n"
                                    "[User Define Shortened Form]\r\nPh=C6H5\r\n");
    RunResult r = RunCalc({"--ini", ini, "PhOH"});
    EXPECT_EQ(r.out, "PhOH\t94.11\tC6H6O\n");
    r = RunCalc({"--ini", ini, "--json", "PhOH"});
    EXPECT_NE(r.out.find("\"short_rows\":[{\"label\":\"Ph <C6H5>\",\"count_text\":\"1\","
                         "\"mass_text\":\"77.10\",\"percent_text\":\"81.93%\"}]"),
              std::string::npos)
        << r.out;
    r = RunCalc({"--ini", ini, "--no-short", "PhOH"});
    EXPECT_EQ(r.status, 1);
    unlink(ini.c_str());
}

// A count of 300 nines overflows a double to infinity; both weights must then be written as JSON
// null.
TEST(CalcCli, NonFiniteNumbersAreNull) {
    const std::string big(300, '9');
    const RunResult r = RunCalc({"--json", "(H" + big + ")" + big});
    EXPECT_NE(r.out.find("\"weight\":null,\"live_weight\":null"), std::string::npos) << r.out;
}

// Six input lines, the empty one included, must give six JSON lines, each parsed by python3. The
// bytes \xff\xfe are not UTF-8, so they must come out as U+FFFD for the file to decode at all.
// std::system returns 0 only when every assertion in the script held.
TEST(CalcCli, EveryJsonLineParses) {
    const std::string input = "H2O\n\xff\xfe bad bytes\n\"quoted\\\"\nCuSO4\t5H2O\n{13C}O2\n\n";
    const RunResult r = RunCalc({"--json", "--correct"}, input);
    // The process id keeps the file name unique across concurrent test runs.
    const std::string path = "/tmp/calc-json-" + std::to_string(getpid());
    std::ofstream(path) << r.out;
    const std::string check = "python3 -c 'import json,sys\n"
                              "lines=open(sys.argv[1],encoding=\"utf-8\").read().splitlines()\n"
                              "assert len(lines)==6, len(lines)\n"
                              "[json.loads(l) for l in lines]' " +
                              path;
    EXPECT_EQ(std::system(check.c_str()), 0) << r.out;
    unlink(path.c_str());
}

// Usage errors (an out-of-range --set, an unknown option) and an unreadable settings file all exit
// with 2. --help exits with 0.
TEST(CalcCli, UsageErrorsAndUnreadableFilesExitWithTwo) {
    EXPECT_EQ(RunCalc({"--set", "9", "H2O"}).status, 2);
    EXPECT_EQ(RunCalc({"--bogus"}).status, 2);
    EXPECT_EQ(RunCalc({"--ini", "/nonexistent/Zerafin.INI", "H2O"}).status, 2);
    EXPECT_EQ(RunCalc({"--help"}).status, 0);
    EXPECT_EQ(RunCalc({"--version"}).out, "zerafin-calc 6.5.0\n");
}

// What zerafin-calc printed before the charges, alternatives, Hill formula and places were added
// (data/todays-*.txt, written by that version from data/todays-inputs.txt): valid formulas keep
// their table lines, and every JSON key keeps its value byte for byte.
TEST(CalcCli, ValidFormulasPrintWhatTheyPrintedBefore) {
    // ZERAFIN_CALC_DATA is a string-literal macro joined to each file name. The table output, with
    // default options and with --set 4 --auto, must match the stored files exactly.
    const std::string inputs = ReadAll(ZERAFIN_CALC_DATA "/todays-inputs.txt");
    ASSERT_FALSE(inputs.empty());
    EXPECT_EQ(RunCalc({}, inputs).out, ReadAll(ZERAFIN_CALC_DATA "/todays-table.txt"));
    EXPECT_EQ(RunCalc({"--set", "4", "--auto"}, inputs).out,
              ReadAll(ZERAFIN_CALC_DATA "/todays-table-set4-auto.txt"));

    // The JSON lines of the last inputs (the notation's special cases), with --correct.
    std::istringstream lines(inputs);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    std::string special;
    // The special cases are the last 38 lines of the inputs file; only these are run through
    // --json --correct.
    for (size_t k = all.size() - 38; k < all.size(); ++k) special += all[k] + "\n";
    const std::string now = RunCalc({"--json", "--correct"}, special).out;
    const std::string before = ReadAll(ZERAFIN_CALC_DATA "/todays-json.txt");
    // The keys added since, each in full, taken out again.
    const std::regex added(",\"hill\":\"[^\"]*\",\"monoisotopic\":[^,}]*"
                           "(,\"alternative\":\\{\"formula\":\"[^\"]*\",\"weight\":[^}]*\\})?"
                           "(,\"caret_form\":\"[^\"]*\")?");
    // The stored JSON file drives the loop. Each of its lines needs a matching current line, so
    // any missing output line fails the ASSERT.
    std::istringstream nowLines(now), beforeLines(before);
    std::string n, b;
    int compared = 0, withAdditions = 0;
    while (std::getline(beforeLines, b)) {
        ASSERT_TRUE(std::getline(nowLines, n)) << b;
        // The regex removes hill, monoisotopic and the optional alternative and caret_form keys.
        // What remains must equal the stored line. A line the regex changed counts as having the
        // additions, and all 38 must have them.
        const std::string stripped = std::regex_replace(n, added, "");
        EXPECT_EQ(stripped, b);
        withAdditions += stripped != n;
        ++compared;
    }
    EXPECT_EQ(compared, 38);
    EXPECT_EQ(withAdditions, 38) << "hill and monoisotopic on every valid line";
}

// Places are counted in characters, not bytes. In H₂O the multi-byte ₂ is character 2. The table
// gives the first character of the fault, while the JSON position gives its first and last: Xq in
// C6H5Xq spans [5,6].
TEST(CalcCli, ThePlaceOfTheFaultInCharacters) {
    struct Case {
        std::string input;
        const char* table; // the message and the place
        const char* position;
    } cases[] = {
        {"H 2O", "分子式中有非法字符！(第 2 个字符)", "[2,2]"},
        {"H₂O", "分子式中有非法字符！(第 2 个字符)", "[2,2]"},
        {"ＮａＣｌ·Q", "分子式中有非法字符！(第 1 个字符)", "[1,1]"},
        {"CuSO4·5Hx", "分子式中有非法字符！(第 6 个字符)", "[6,6]"},
        {"[Cu(NH3)4SO4", "中括号不匹配！(第 1 个字符)", "[1,1]"},
        {"H2O)", "小括号不匹配！(第 4 个字符)", "[4,4]"},
        {"C6H5Xq", "分子式中有非法元素符号！(第 5 个字符)", "[5,6]"},
        {"H1..2", "元素角标或分子式系数错误！(第 2 个字符)", "[2,5]"},
        {"H{13CO}", "指示同位素非法！(第 2 个字符)", "[2,7]"},
        {"H<2>", "分子式中有非法字符！(第 2 个字符)", "[2,2]"},
        // Refused where the evaluators stop, instead of a weight of 0.
        {std::string(128, '(') + "H" + std::string(128, ')'), "小括号不匹配！(第 128 个字符)",
         "[128,128]"},
        {std::string(128, '[') + "H" + std::string(128, ']'), "中括号不匹配！(第 128 个字符)",
         "[128,128]"},
    };
    // Each case is run twice: once as a table line, where the whole line is compared, and once as
    // JSON, where only the position key is searched for.
    for (const Case& c : cases) {
        EXPECT_EQ(RunCalc({c.input}).out, c.input + "\t" + c.table + "\n");
        const std::string json = RunCalc({"--json", c.input}).out;
        EXPECT_NE(json.find(std::string(",\"position\":") + c.position + "}"), std::string::npos)
            << json;
    }
    // Short names: the place is the name as typed.
    const std::string ini = TempIni("[User Define Shortened Form]\r\nBad=C6Q5\r\n");
    // The faulty expansion of Bad is reported at Bad as typed, characters 3 to 5 of H2Bad, not
    // inside C6Q5.
    EXPECT_EQ(RunCalc({"--ini", ini, "H2Bad"}).out,
              "H2Bad\t分子式中有非法元素符号！(第 3 个字符)\n");
    EXPECT_NE(RunCalc({"--ini", ini, "--json", "H2Bad"}).out.find("\"position\":[3,5]"),
              std::string::npos);
    unlink(ini.c_str());
    // Counted in the text as given, when --normalize changed it.
    const RunResult r = RunCalc({"--normalize", "--json", " D₂Q"});
    EXPECT_NE(r.out.find("\"normalized\":\"{2H}2Q\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"position\":[4,4]"), std::string::npos) << r.out;
}

TEST(CalcCli, Charges) {
    // The caret form gives a charged formula. Superscript and subscript forms are refused at the ₄
    // (character 3) unless --normalize is given.
    RunResult r = RunCalc({"SO4^2-", "Fe^3+", "SO₄²⁻"});
    EXPECT_EQ(r.out, "SO4^2-\t96.0637\tSO4^2-\nFe^3+\t55.8434\tFe^3+\n"
                     "SO₄²⁻\t分子式中有非法字符！(第 3 个字符)\n")
        << "without --normalize nothing is normalised";
    r = RunCalc({"--json", "SO4^2-"});
    EXPECT_NE(r.out.find("\"code\":0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"hill\":\"O4S^2-\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"charge\":-2"), std::string::npos) << r.out;
    // 32.065 + 4 x 15.9994 + 2 x 5.48579909065e-4, to 17 digits.
    EXPECT_NE(r.out.find("\"weight\":96.063697159818133,\"live_weight\":96.063697159818133"),
              std::string::npos)
        << r.out;
    r = RunCalc({"--normalize", "--json", "SO₄²⁻"});
    EXPECT_NE(r.out.find("\"input\":\"SO₄²⁻\",\"normalized\":\"SO4^2-\""), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"charge\":-2"), std::string::npos) << r.out;
}

TEST(CalcCli, ASignAfterADigitStaysASeparatorAndIsPointedOut) {
    // A sign after a digit is a separator. Fe3+ therefore weighs 3 × 55.845 = 167.535, and SO42-
    // is read as SO42. Only these digit-then-sign lines get a note on standard error. H2O+ has
    // none, because its sign follows a letter. The status stays 0.
    const RunResult r = RunCalc({"Fe3+", "SO42-", "[Fe(CN)6]4-", "H2O+"});
    EXPECT_EQ(r.out, "Fe3+\t167.5350\tFe3\nSO42-\t704.0398\tSO42\n"
                     "[Fe(CN)6]4-\t847.7986\tC24N24Fe4\nH2O+\t18.0153\tH2O\n");
    EXPECT_EQ(r.err, "zerafin-calc: Fe3+: the final '+' is a separator, not a charge; a charge "
                     "is written Fe^3+\n"
                     "zerafin-calc: SO42-: the final '-' is a separator, not a charge; a charge "
                     "is written SO4^2-\n"
                     "zerafin-calc: [Fe(CN)6]4-: the final '-' is a separator, not a charge; a "
                     "charge is written [Fe(CN)6]^4-\n");
    EXPECT_EQ(r.status, 0);
    // In JSON the note becomes caret_form, and no charge key appears because the line is not
    // charged.
    const std::string json = RunCalc({"--json", "Fe3+"}).out;
    EXPECT_NE(json.find(",\"caret_form\":\"Fe^3+\""), std::string::npos) << json;
    EXPECT_EQ(json.find("\"charge\""), std::string::npos) << json;
}

// An alternative is offered when the dot can be read as a hydrate separator or a leading number as
// a mass number. Fractional counts such as Fe0.95O and C1.5 get none.
TEST(CalcCli, AlternativeReadings) {
    struct Case {
        const char* input;
        const char* alternative; // nullptr: none
    } cases[] = {
        {"CuSO4.5H2O", "{\"formula\":\"CuSO4-5H2O\",\"weight\":249.68499999999997}"},
        {"Na2CO3.10H2O", "{\"formula\":\"Na2CO3-10H2O\",\"weight\":286.14123855999998}"},
        {"13CO2", "{\"formula\":\"{13C}O2\",\"weight\":45.002155000000002}"},
        {"2H2O2.2H2O", "{\"formula\":\"2H2O2-2H2O\","}, // both apply: the hydrate reading
        {"Fe0.95O", nullptr},
        {"C1.5", nullptr},
        {"H2O", nullptr},
    };
    for (const Case& c : cases) {
        const std::string json = RunCalc({"--json", c.input}).out;
        // 15 is the length of ,"alternative":, so the comparison starts at the opening brace of
        // its value.
        const size_t at = json.find(",\"alternative\":");
        if (!c.alternative) {
            EXPECT_EQ(at, std::string::npos) << json;
            continue;
        }
        ASSERT_NE(at, std::string::npos) << json;
        EXPECT_EQ(json.compare(at + 15, std::strlen(c.alternative), c.alternative), 0) << json;
    }
    // The weight of the text as typed is unchanged.
    EXPECT_EQ(RunCalc({"CuSO4.5H2O"}).out, "CuSO4.5H2O\t185.6236\tH2SCuO5.5\n");
}

TEST(CalcCli, NormalizeComesFirstAndOnlyWhenAsked) {
    // Full-width letters, subscripts, the middle dot and the surrounding spaces are normalized for
    // evaluation, but the table still echoes the input as given. D2O weighs 20.0276 yet condenses
    // to H2O.
    RunResult r = RunCalc({"--normalize", " ＣｕＳＯ₄·５Ｈ₂Ｏ ", "D2O", "H2O"});
    EXPECT_EQ(r.out,
              " ＣｕＳＯ₄·５Ｈ₂Ｏ \t249.6850\tH10SCuO9\nD2O\t20.0276\tH2O\nH2O\t18.0153\tH2O\n");
    r = RunCalc({"--normalize", "--json", "H₂O"});
    EXPECT_NE(
        r.out.find("{\"input\":\"H₂O\",\"normalized\":\"H2O\",\"expanded\":\"H2O\",\"code\":0"),
        std::string::npos)
        << r.out;
    // Without --normalize there is no normalized key, and the subscript makes the line fail with
    // code 1.
    r = RunCalc({"--json", "H₂O"});
    EXPECT_EQ(r.out.find("\"normalized\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"code\":1"), std::string::npos) << r.out;
    // An abbreviation is the user's notation: DMSO stays DMSO.
    const std::string ini = TempIni("[User Define Shortened Form]\r\nDMSO=C2H6OS\r\n");
    r = RunCalc({"--normalize", "--ini", ini, "CuCl2·2DMSO"});
    EXPECT_EQ(r.out, "CuCl2·2DMSO\t290.7183\tC4H12S2Cl2CuO2\n");
    unlink(ini.c_str());
}

// Each of these did the wrong thing before: read "-h" as a formula, ignored --ini naming a
// folder, ignored --correct in the table, and echoed control characters raw.
TEST(CalcCli, OptionFaults) {
    // -h must print exactly what --help prints. After --, -h is evaluated as a formula, so no
    // usage text appears.
    const RunResult help = RunCalc({"--help"});
    RunResult r = RunCalc({"-h"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, help.out);
    EXPECT_NE(r.out.find("-h, --help"), std::string::npos);
    EXPECT_EQ(RunCalc({"--", "-h"}).out.find("Usage"), std::string::npos)
        << "after -- it is a formula";

    // A folder given to --ini, an empty path and an unreadable file all give status 2 with nothing
    // on standard output. The folder and the file are named on standard error. The chmod case is
    // skipped for root, since root can still read the file.
    char folder[] = "/tmp/calc-folder-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    r = RunCalc({"--ini", folder, "H2O"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(folder), std::string::npos) << r.err;
    rmdir(folder);
    r = RunCalc({"--ini", "", "H2O"});
    EXPECT_EQ(r.status, 2);
    if (geteuid() != 0) { // root reads every file
        const std::string ini = TempIni("[Calculation]\r\nPrecise=2\r\n");
        chmod(ini.c_str(), 0);
        r = RunCalc({"--ini", ini, "H2O"});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(ini), std::string::npos) << r.err;
        unlink(ini.c_str());
    }

    // With --correct the table gains a column of space-separated candidates, the best marked with
    // *. A valid line still lists its own spelling, and a line with no candidates gets an empty
    // column.
    r = RunCalc({"--correct", "cuso4", "NaCl", "xx", "co"});
    EXPECT_EQ(r.out, "cuso4\t分子式中有非法元素符号！(第 1 个字符)\t*CuSO4 CUSO4\n"
                     "NaCl\t58.4425\tNaCl\t*NaCl\n"
                     "xx\t分子式中有非法元素符号！(第 1 个字符)\t\n"
                     "co\t分子式中有非法元素符号！(第 1 个字符)\t*Co CO\n");
    EXPECT_NE(help.out.find("--correct      also give the letter-case candidates: in the table"),
              std::string::npos);

    // Control bytes and non-UTF-8 bytes are echoed as escapes. The input \t\\n has its backslash
    // runs doubled, because each would otherwise read as an escape. The backslash in H2O\H2O
    // precedes H, so it stays single. Places count the raw characters: ESC in a\x1b[31mb is
    // character 2.
    r = RunCalc({"H2O\tX", "a\x1b[31mb", "H\r\nO", "\\t\\\\n", "H2O\\H2O", "a\x7f\xc2\x9b\xff"});
    EXPECT_EQ(r.out, "H2O\\tX\t分子式中有非法字符！(第 4 个字符)\n"
                     "a\\x1b[31mb\t分子式中有非法字符！(第 2 个字符)\n"
                     "H\\r\\nO\t分子式中有非法字符！(第 2 个字符)\n"
                     "\\\\t\\\\\\\\n\t分子式中有非法元素符号！(第 2 个字符)\n"
                     "H2O\\H2O\t36.0306\tH4O2\n"
                     "a\\x7f\\xc2\\x9b\\xff\t分子式中有非法字符！(第 2 个字符)\n");
}

namespace {

using TPeaks = std::vector<std::pair<double, double>>;

// The (m/z, percent) pairs of the "isotopes" key of a JSON line; false when the key is not
// there as a list.
bool IsotopesOf(const std::string& json, TPeaks& peaks) {
    // Expects the compact form [[mz,percent],...] with no spaces. "isotopes":null does not contain
    // the bracketed key, so it gives false. An empty list gives true with no peaks.
    peaks.clear();
    const std::string key = "\"isotopes\":[";
    size_t at = json.find(key);
    if (at == std::string::npos) return false;
    const char* p = json.c_str() + at + key.size();
    // strtod stops at the comma and at the closing bracket of each pair. Any other character after
    // a number rejects the whole list.
    while (*p == '[') {
        char* end = nullptr;
        const double mz = std::strtod(p + 1, &end);
        if (*end != ',') return false;
        const double percent = std::strtod(end + 1, &end);
        if (*end != ']') return false;
        peaks.emplace_back(mz, percent);
        p = end + 1;
        // Steps over the comma between pairs, so the loop ends at the list's closing bracket,
        // which must follow the last pair.
        if (*p == ',') ++p;
    }
    return *p == ']';
}

} // namespace

// Checked against the isotope engine's own table of known patterns; here what the option adds,
// that it leaves everything else as it was, and how the options shape the list.
TEST(CalcCli, IsotopePatternsInTheJson) {
    // Each case adds its options to --json --isotopes. m/z is compared to 5e-5 and percent to 0.1,
    // so 0.0 matches any peak below 0.1 %.
    struct Case {
        std::vector<std::string> options;
        const char* formula;
        TPeaks expected; // m/z to 5e-5, percent to 0.1
    } cases[] = {
        // 35Cl/37Cl: M, M+2, M+4 about 100 : 63.9 : 10.2.
        {{}, "Cl2", {{69.9377, 100}, {71.9348, 63.9}, {73.9318, 10.2}}},
        // Benzene's M+1 is 6.6 %, M+2 0.18 %; with a 1 % floor only two peaks remain.
        {{}, "C6H6", {{78.0470, 100}, {79.0503, 6.6}, {80.0537, 0.2}}},
        {{"--isotopes-min", "1"}, "C6H6", {{78.0470, 100}, {79.0503, 6.6}}},
        // A charge written after the formula: m/z of the ion, electrons counted.
        {{},
         "SO4^2-",
         {{47.9764, 100}, {48.4765, 1.0}, {48.9750, 5.3}, {49.4775, 0.0}, {49.9757, 0.1}}},
        // Carbon-13 and deuterium 0.003 u apart: one M+1 peak at 0.01, two when nothing merges.
        {{}, "C2H4", {{28.03130, 100}, {29.03472, 2.2}, {30.03824, 0.0}}},
        {{"--resolution", "0"},
         "C2H4",
         {{28.03130, 100}, {29.03465, 2.2}, {29.03758, 0.0}, {30.03801, 0.0}}},
        // One isotope alone: only oxygen varies (17O 0.038 %, 18O 0.205 % of each atom).
        {{}, "{13C}O2", {{44.99318, 100}, {45.99740, 0.1}, {46.99743, 0.4}}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--json", "--isotopes"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(c.formula);
        const RunResult r = RunCalc(args);
        EXPECT_EQ(r.status, 0) << c.formula;
        TPeaks peaks;
        ASSERT_TRUE(IsotopesOf(r.out, peaks)) << r.out;
        ASSERT_EQ(peaks.size(), c.expected.size()) << r.out;
        for (size_t k = 0; k < peaks.size(); ++k) {
            EXPECT_NEAR(peaks[k].first, c.expected[k].first, 5e-5) << c.formula << " " << k;
            EXPECT_NEAR(peaks[k].second, c.expected[k].second, 0.1) << c.formula << " " << k;
            if (k > 0) {
                // Peaks must come strictly in ascending m/z.
                EXPECT_GT(peaks[k].first, peaks[k - 1].first) << "in order of m/z";
            }
        }
    }
}

TEST(CalcCli, IsotopesLeaveEveryOtherKeyAndLineAsItWas) {
    const std::string formulas = "CuSO4-5H2O\nSO4^2-\nnacl\nPhOH\nFe3+\nCuSO4.5H2O\n";
    const std::string ini = TempIni("[User Define Shortened Form]\r\nPh=C6H5\r\n");
    // The same six lines are run with and without --isotopes. Removing either the list form or the
    // null-plus-isotopes_error form must leave the output without --isotopes exactly.
    const std::string before = RunCalc({"--json", "--correct", "--ini", ini}, formulas).out;
    const std::string now =
        RunCalc({"--json", "--correct", "--isotopes", "--ini", ini}, formulas).out;
    const std::regex added(",\"isotopes\":(\\[(\\[[^\\]]*\\],?)*\\]|"
                           "null,\"isotopes_error\":\"[^\"]*\")");
    EXPECT_EQ(std::regex_replace(now, added, ""), before);
    // Valid lines gain the key (CuSO4.5H2O's fractional oxygen has no pattern), the refused one
    // does not.
    std::istringstream lines(now);
    std::vector<bool> has;
    for (std::string line; std::getline(lines, line);)
        has.push_back(line.find("\"isotopes\"") != std::string::npos);
    // Only nacl, the refused line, lacks the key. CuSO4.5H2O has it, with the value null and an
    // error.
    EXPECT_EQ(has, (std::vector<bool>{true, true, false, true, true, true}));
    // The table is as before with one more column; a refused line's column is empty.
    const std::string table = RunCalc({"--ini", ini}, formulas).out;
    const std::string withColumn = RunCalc({"--isotopes", "--ini", ini}, formulas).out;
    // The regex drops the last tab field of every line, including the empty field of a refused
    // line, which must leave the plain table.
    EXPECT_EQ(std::regex_replace(withColumn, std::regex("\t[^\t\n]*\n"), "\n"), table);
    unlink(ini.c_str());
}

TEST(CalcCli, IsotopesInTheTableAndWhereThereIsNoPattern) {
    // The table column lists m/z to five decimals and percent to four, joined by colons and
    // separated by spaces. Formulas without a pattern get a message instead. The status is 1 only
    // because xx is refused.
    RunResult r = RunCalc({"--isotopes", "Cl2", "Tc", "{99Tc}", "C6H12.5", "xx"});
    EXPECT_EQ(r.out,
              "Cl2\t70.9054\tCl2\t69.93771:100.0000 71.93476:63.9219 73.93181:10.2150\n"
              "Tc\t97.9072\tTc\t元素 Tc 没有天然同位素组成，无法计算同位素分布。\n"
              "{99Tc}\t99.0000\tTc\t98.90625:100.0000\n"
              "C6H12.5\t84.6634\tC6H12.5\t元素 H 的原子数 12.5 不是整数，无法计算同位素分布。\n"
              "xx\t分子式中有非法元素符号！(第 1 个字符)\t\n");
    EXPECT_EQ(r.status, 1) << "only xx is refused";

    // JSON reports the missing pattern as isotopes null with a short error code. The status stays
    // 0 because both formulas are valid.
    r = RunCalc({"--json", "--isotopes", "Tc", "C6H12.5"});
    EXPECT_NE(r.out.find("\"monoisotopic\":98,\"isotopes\":null,"
                         "\"isotopes_error\":\"no-natural-composition\"}\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"isotopes\":null,\"isotopes_error\":\"fractional-count\"}"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.status, 0) << "a formula without a pattern is still valid";

    // --correct's column comes first, the pattern's last.
    r = RunCalc({"--isotopes", "--correct", "--nominal", "co"});
    EXPECT_EQ(r.out, "co\t分子式中有非法元素符号！(第 1 个字符)\t*Co CO\t\n");
    // With --isotopes-min 1, only the peaks at or above 1 % of the largest remain, here two. They
    // follow the --correct column.
    r = RunCalc({"--isotopes", "--correct", "--nominal", "--isotopes-min", "1", "CO"});
    EXPECT_EQ(r.out, "CO\t28.0101\tCO\t*CO Co\t27.99491:100.0000 28.99830:1.1197\n");

    // The help text must mention each isotope option and the isotopes_error key.
    const std::string help = RunCalc({"--help"}).out;
    for (const char* option : {"--isotopes ", "--isotopes-min PERCENT", "--resolution U",
                               "--nominal", "\"isotopes_error\""})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}
