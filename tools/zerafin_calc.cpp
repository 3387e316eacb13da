// zerafin-calc: formula weights from the command line, computed exactly as Zerafin computes them.
#include "calc_options.h"
#include "calc_output.h"

#include "Settings.h"
#include "chemlib.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// 64 KiB of pending output triggers a write.
constexpr size_t FlushSize = 1 << 16;

// Collects formatted output in memory and writes it to stdout in large chunks. The destructor
// flushes, so text is not lost on any return from main.
class OutputBuffer {
public:
    ~OutputBuffer() { Flush(); }
    std::string& Text() { return text_; }
    void FlushIfFull() {
        if (text_.size() >= FlushSize) Flush();
    }
    void Flush() {
        if (!text_.empty()) std::fwrite(text_.data(), 1, text_.size(), stdout);
        text_.clear();
    }

private:
    std::string text_;
};

// Exit status 2 marks usage and setup errors; main returns 1 when a formula was refused and 0
// otherwise.
int Fail(const std::string& message) {
    std::fprintf(stderr, "zerafin-calc: %s\n", message.c_str());
    return 2;
}

// The settings reader takes a file it cannot read as empty; asked for by name, that is an error.
bool CanReadSettingsFile(const std::string& path, std::string& error) {
    const std::string cannot = "cannot read the settings file '" + path + "': ";
    std::error_code ec;
    // The error_code overload does not throw on a missing path. It just returns false, leaving the
    // open below to report the failure.
    if (std::filesystem::is_directory(path, ec)) {
        error = cannot + "it is a folder";
        return false;
    }
    // Cleared so that a stale errno from earlier calls is not reported as the open failure.
    errno = 0;
    std::ifstream probe(path, std::ios::binary);
    if (!probe) {
        error = cannot + (errno != 0 ? std::strerror(errno) : "it cannot be opened");
        return false;
    }
    // Forces one read so that a read error shows up as bad(). End of file on an empty file is not
    // bad(), so an empty file passes.
    probe.peek();
    if (probe.bad()) {
        error = cannot + "reading it failed";
        return false;
    }
    return true;
}

// Sets up the engine as Zerafin does at start, then applies the options over it.
bool PrepareEngine(const TCalcOptions& options, TCalcContext& context, std::string& error) {
    // Resets the engine's global weight sets and short-name lists, so no state carries over from
    // earlier setup.
    chem::ResetAtomWeightSets();
    chem::ShortNameList.clear();
    chem::ShortValueList.clear();
    if (options.IniGiven) {
        if (!CanReadSettingsFile(options.IniPath, error)) return false;
        LoadSettings(options.IniPath);
    } else {
        Settings = TSettings();
        chem::SelectAtomWeightSet(Settings.OpAtomWeight);
        chem::ShortNamesEnabled = Settings.OpShort;
    }
    // Command-line choices are applied after the settings, so they override them.
    if (options.WeightSet >= 0) chem::SelectAtomWeightSet(options.WeightSet);
    if (options.NoShortNames) chem::ShortNamesEnabled = false;
    context.Style = AmountStyle(Settings);
    // "--decimals 3" sets Precise to 3 and turns auto off. If "--auto" is also given, the next
    // line turns auto back on, whatever the order on the command line.
    if (options.Decimals >= 0) {
        context.Style.Precise = options.Decimals;
        context.Style.AutoPrecise = false;
    }
    if (options.AutoPrecise) context.Style.AutoPrecise = true;
    // Read after "--no-short" has been applied, so the rows follow the final choice.
    context.ShortRows = chem::ShortNamesEnabled;
    context.Correct = options.Correct;
    context.Normalize = options.Normalize;
    context.Limit = options.Limit;
    context.Isotopes = options.Isotopes;
    context.IsotopesMin = options.IsotopesMin;
    context.IsotopeOptions.Resolution = options.Resolution;
    context.IsotopeOptions.Nominal = options.Nominal;
    return true;
}

// Reads standard input in large blocks; lines end at LF, and a UTF-8 byte-order mark at the very
// start is skipped.
template <class OnLine> bool ForEachInputLine(OnLine onLine) {
    static const std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    std::vector<char> block(1 << 16);
    std::string pending;
    bool markChecked = false;
    // Lines handed to onLine are views into pending, which is erased and appended to later, so
    // onLine must not keep them.
    for (size_t n; (n = std::fread(block.data(), 1, block.size(), stdin)) > 0;) {
        pending.append(block.data(), n);
        if (!markChecked) {
            // Fewer than three bytes so far: wait for the next block. If the whole input is
            // shorter, the mark is never checked and the bytes pass through as text.
            if (pending.size() < ByteOrderMark.size()) continue;
            if (pending.compare(0, ByteOrderMark.size(), ByteOrderMark) == 0)
                pending.erase(0, ByteOrderMark.size());
            markChecked = true;
        }
        size_t begin = 0;
        for (size_t lf; (lf = pending.find('\n', begin)) != std::string::npos; begin = lf + 1)
            onLine(std::string_view(pending).substr(begin, lf - begin));
        // Drops the lines already handled and keeps any partial line for the next block.
        pending.erase(0, begin);
    }
    if (std::ferror(stdin)) return false;
    // A last line without a trailing LF is still processed.
    if (!pending.empty()) onLine(pending);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    TCalcOptions options;
    std::string error;
    if (!ParseCalcOptions(std::vector<std::string>(argv + 1, argv + argc), options, error))
        return Fail(error + "\nTry 'zerafin-calc --help'.");
    if (options.Help) {
        std::fputs(CalcUsage, stdout);
        return 0;
    }
    if (options.Version) {
        std::puts("zerafin-calc 6.5.0");
        return 0;
    }
    TCalcContext context;
    if (!PrepareEngine(options, context, error)) return Fail(error);

    OutputBuffer output;
    bool anyRefused = false;
    std::string notes;
    // Runs one formula. A nonzero result from WriteFormulaLine marks the run as refused but does
    // not stop the loop.
    auto calculate = [&](std::string_view text) {
        if (WriteFormulaLine(text, context, options.Json, output.Text(), &notes) != 0)
            anyRefused = true;
        if (!notes.empty()) {
            // After the lines before it, so that a note stands next to its line on a terminal.
            output.Flush();
            std::fflush(stdout);
            std::fputs(notes.c_str(), stderr);
            notes.clear();
        }
        output.FlushIfFull();
    };
    // Formulas given as arguments replace standard input completely; input is read only when there
    // are none.
    if (!options.Formulas.empty()) {
        for (const std::string& formula : options.Formulas) calculate(formula);
    } else if (!ForEachInputLine([&](std::string_view text) {
                   // Strips the CR of CRLF line endings.
                   if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
                   calculate(text);
               })) {
        // Output for lines already processed is written before the error is reported.
        output.Flush();
        return Fail("cannot read standard input");
    }
    output.Flush();
    // Write errors on stdout may only surface at flush, so this result decides success.
    if (std::fflush(stdout) != 0) return Fail("cannot write the output");
    return anyRefused ? 1 : 0;
}
