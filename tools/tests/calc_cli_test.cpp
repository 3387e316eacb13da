// zerafin-calc run as a separate process, as scripts use it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct RunResult {
    std::string out;
    int status = -1;
};

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the calculator with args, feeding input on standard input.
RunResult RunCalc(const std::vector<std::string>& args, const std::string& input = "") {
    char inputPath[] = "/tmp/calc-input-XXXXXX";
    const int fd = mkstemp(inputPath);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(fd);
    std::string command = ZERAFIN_CALC;
    for (const std::string& a : args) command += " " + Quote(a);
    command += " <" + std::string(inputPath) + " 2>/dev/null";
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) r.out.append(buf, n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    unlink(inputPath);
    return r;
}

std::string TempIni(const std::string& content) {
    char path[] = "/tmp/calc-ini-XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    close(fd);
    return path;
}

} // namespace

TEST(CalcCli, TableLinesAndTheExitStatus) {
    RunResult r = RunCalc({"H2O", "CuSO4-5H2O"});
    EXPECT_EQ(r.out, "H2O\t18.0153\tH2O\nCuSO4-5H2O\t249.6850\tH10SCuO9\n");
    EXPECT_EQ(r.status, 0);

    r = RunCalc({"nacl", "H<2>", "NaCl"});
    EXPECT_EQ(r.out,
              "nacl\t分子式中有非法元素符号！\nH<2>\t分子式中有非法字符！\nNaCl\t58.4425\tNaCl\n");
    EXPECT_EQ(r.status, 1);
}

TEST(CalcCli, StandardInputLines) {
    // A byte-order mark, CR LF line ends and a last line without a line end.
    const RunResult r = RunCalc({}, "\xEF\xBB\xBFH2O\r\nNaCl\nHCl");
    EXPECT_EQ(r.out, "H2O\t18.0153\tH2O\nNaCl\t58.4425\tNaCl\nHCl\t36.4606\tHCl\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(RunCalc({}, "").out, "");
}

TEST(CalcCli, SetsAndDecimals) {
    EXPECT_EQ(RunCalc({"--set", "2", "--decimals", "0", "HCl"}).out, "HCl\t37\tHCl\n")
        << "36.5 rounds away from zero";
    EXPECT_EQ(RunCalc({"--decimals", "2", "--auto", "H2O"}).out, "H2O\t18.01528\tH2O\n")
        << "--auto wins over --decimals";
    EXPECT_EQ(RunCalc({"--set=4", "{C}O2"}).out, "{C}O2\t43.9898\tCO2\n");
}

TEST(CalcCli, JsonGivesExactlyTheDocumentedKeys) {
    const RunResult r = RunCalc({"--json", "H2O"});
    EXPECT_EQ(r.out,
              "{\"input\":\"H2O\",\"expanded\":\"H2O\",\"code\":0,\"message\":\"正确！\","
              "\"weight\":18.015280000000001,\"live_weight\":18.015280000000001,"
              "\"weight_text\":\"18.0153\",\"condensed\":\"H2O\",\"unsaturation\":0,"
              "\"elements\":[{\"symbol\":\"H\",\"count\":2,\"count_text\":\"2\","
              "\"mass\":2.0158800000000001,\"mass_text\":\"2.0159\",\"percent_text\":\"11.1898%\"},"
              "{\"symbol\":\"O\",\"count\":1,\"count_text\":\"1\",\"mass\":15.9994,"
              "\"mass_text\":\"15.9994\",\"percent_text\":\"88.8102%\"}],\"short_rows\":[]}\n");
    EXPECT_EQ(RunCalc({"--json", "h2o"}).out, "{\"input\":\"h2o\",\"expanded\":\"h2o\",\"code\":5,"
                                              "\"message\":\"分子式中有非法元素符号！\"}\n");
}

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

TEST(CalcCli, NonFiniteNumbersAreNull) {
    const std::string big(300, '9');
    const RunResult r = RunCalc({"--json", "(H" + big + ")" + big});
    EXPECT_NE(r.out.find("\"weight\":null,\"live_weight\":null"), std::string::npos) << r.out;
}

TEST(CalcCli, EveryJsonLineParses) {
    const std::string input = "H2O\n\xff\xfe bad bytes\n\"quoted\\\"\nCuSO4\t5H2O\n{13C}O2\n\n";
    const RunResult r = RunCalc({"--json", "--correct"}, input);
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

TEST(CalcCli, UsageErrorsAndUnreadableFilesExitWithTwo) {
    EXPECT_EQ(RunCalc({"--set", "9", "H2O"}).status, 2);
    EXPECT_EQ(RunCalc({"--bogus"}).status, 2);
    EXPECT_EQ(RunCalc({"--ini", "/nonexistent/Zerafin.INI", "H2O"}).status, 2);
    EXPECT_EQ(RunCalc({"--help"}).status, 0);
    EXPECT_EQ(RunCalc({"--version"}).out, "zerafin-calc 6.5.0\n");
}
