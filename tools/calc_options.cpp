/*
 * Turns zerafin-calc's argument list into TCalcOptions and holds the usage text printed for help.
 * ParseCalcOptions walks the arguments once, in order. "-h" and "--help" set Help. Any argument
 * under two bytes, not starting with "--", or coming after "--" is a formula. A long option takes
 * its value either after "=" or from the next argument. ParseInt and ParseDouble accept a number
 * only when it fills the whole text and lies within inclusive bounds. After the walk, options that
 * only shape an isotope pattern are refused without --isotopes, and --nominal is refused together
 * with --resolution.
 */
#include "calc_options.h"

#include <charconv>
#include <cmath>

// Printed as it stands. The ranges it names, such as 0..6 for --decimals and 0.0001..100 for
// --isotopes-min, repeat the literal bounds passed in ParseCalcOptions, so a change to one needs
// the other.
const char* const CalcUsage =
    "Usage: zerafin-calc [OPTIONS] [FORMULA...]\n"
    "Computes formula weights as Zerafin does. Without formulas it reads standard input,\n"
    "one formula per line.\n"
    "\n"
    "Options:\n"
    "  --set N        atomic-weight set: 0 custom, 1 precise, 2 rough, 3 mass number,\n"
    "                 4 exact isotope mass (default: from --ini, else 1)\n"
    "  --decimals N   decimals of the results, 0..6 (default: from --ini, else 4)\n"
    "  --auto         up to 15 significant digits instead of fixed decimals\n"
    "  --ini FILE     take the settings, custom weights and short names from a Zerafin.INI\n"
    "                 (a FILE that cannot be read is an error)\n"
    "  --no-short     do not expand short names\n"
    "  --normalize    first bring pasted forms to the notation: full-width characters,\n"
    "                 subscript digits, superscript charges (SO4²⁻ -> SO4^2-) and mass\n"
    "                 numbers (¹³CO2 -> {13C}O2), hydrate dots (CuSO4·5H2O ->\n"
    "                 CuSO4-5H2O), D and T (D2O -> {2H}2O), surrounding blanks\n"
    "  --correct      also give the letter-case candidates: in the table as a last column,\n"
    "                 separated by spaces, the most likely one first and marked *\n"
    "  --limit N      at most N candidates (default 1000)\n"
    "  --json         one JSON object per line\n"
    "  --isotopes     also give the isotope pattern of each valid formula: in the JSON as\n"
    "                 \"isotopes\": [[m/z, percent of the largest peak], ...] in order of m/z;\n"
    "                 in the table as a last column of m/z:percent pairs separated by spaces.\n"
    "                 A charge written after the formula (SO4^2-) gives m/z of the ion\n"
    "  --isotopes-min PERCENT\n"
    "                 leave out peaks below PERCENT of the largest, 0.0001..100 (default 0.01)\n"
    "  --resolution U merge peaks closer than U in m/z, 0..100 (default 0.01; 0 merges only\n"
    "                 equal masses)\n"
    "  --nominal      one peak per integer mass instead (not with --resolution)\n"
    "  -h, --help     show this help\n"
    "  --version      show the version\n"
    "  --             end of options\n"
    "\n"
    "Output: formula, weight and condensed formula separated by tabs; a refused formula is\n"
    "followed by its error message and the place of the fault (\"(第 N 个字符)\", counted in\n"
    "characters). In the echoed formula, control characters are written as \\t, \\r, \\n or\n"
    "\\xHH, and a backslash that would read as the start of such an escape is doubled.\n"
    "A charge is written after a caret: SO4^2-, Fe^3+ (the weight includes the electrons);\n"
    "in Fe3+ the sign stays a separator, as the notation says, and a note on standard error\n"
    "shows the caret form.\n"
    "A formula without an isotope pattern (Tc, a fractional count) stays valid: its JSON has\n"
    "\"isotopes\": null and \"isotopes_error\" (\"no-natural-composition\"...), its table column\n"
    "the reason.\n"
    "Exit status: 0 all valid, 1 some refused, 2 usage error or unreadable settings file.\n";

namespace {

// Succeeds only when from_chars consumes the whole text and the value lies within low..high; on
// false, value is left untouched. from_chars takes no leading blank or plus sign, so "4" passes
// for --set while "4x", " 4", "+4" and "" fail, and a twenty-digit number fails through its
// out-of-range error.
bool ParseInt(const std::string& text, long low, long high, long& value) {
    long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
    value = v;
    return true;
}

// Uses the same whole-text rule for decimals, and exponents such as "1e-3" are accepted.
// Infinities and NaN, which from_chars can parse, are refused before the range test, because NaN
// would pass both comparisons. "0.00005" still fails against a low of 0.0001.
bool ParseDouble(const std::string& text, double low, double high, double& value) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < low ||
        v > high)
        return false;
    value = v;
    return true;
}

} // namespace

// Fills options in place, so a repeated option overwrites its earlier value, and after a false
// return options may already be partly filled. error is set only on a false return.
bool ParseCalcOptions(const std::vector<std::string>& args, TCalcOptions& options,
                      std::string& error) {
    // These two flags record an explicit option, because IsotopesMin and Resolution start with
    // defaults that cannot tell given from not given.
    bool optionsEnded = false, minGiven = false, resolutionGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // "-h" is tested before the formula rule because it does not start with "--". Any other
        // single-dash text, such as "-x" or "-", is taken as a formula.
        if (!optionsEnded && arg == "-h") {
            options.Help = true;
            continue;
        }
        if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            options.Formulas.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string value;
        bool hasValue = false;
        // The value is split at the first "=". "--ini=a=b.ini" gives option --ini with value
        // "a=b.ini", and "--set=" gives an empty value that ParseInt then refuses.
        if (const size_t eq = arg.find('='); eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            hasValue = true;
        }
        // Without "=", takeValue consumes the next argument whatever it looks like, so "--ini
        // --json" reads "--json" as the file name.
        auto takeValue = [&]() {
            if (hasValue) return true;
            if (i + 1 >= args.size()) {
                error = "option " + arg + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        // The message quotes both bounds and the refused text, for example: option --decimals
        // takes a whole number from 0 to 6, not '7'.
        auto takeNumber = [&](long low, long high, long& target) {
            if (!takeValue()) return false;
            if (ParseInt(value, low, high, target)) return true;
            error = "option " + arg + " takes a whole number from " + std::to_string(low) + " to " +
                    std::to_string(high) + ", not '" + value + "'";
            return false;
        };
        // range is passed as text rather than built from the bounds, since to_string(0.0001) would
        // print "0.000100".
        auto takeDecimal = [&](double low, double high, const char* range, double& target) {
            if (!takeValue()) return false;
            if (ParseDouble(value, low, high, target)) return true;
            error = "option " + arg + " takes a number from " + range + ", not '" + value + "'";
            return false;
        };
        // number is shared by --set and --decimals and then narrowed to int; the bounds 0..4 and
        // 0..6 keep that cast exact.
        long number = 0;
        if (arg == "--isotopes-min") {
            if (!takeDecimal(0.0001, 100, "0.0001 to 100", options.IsotopesMin)) return false;
            minGiven = true;
        } else if (arg == "--resolution") {
            if (!takeDecimal(0, 100, "0 to 100", options.Resolution)) return false;
            resolutionGiven = true;
        } else if (arg == "--set") {
            if (!takeNumber(0, 4, number)) return false;
            options.WeightSet = static_cast<int>(number);
        } else if (arg == "--decimals") {
            if (!takeNumber(0, 6, number)) return false;
            options.Decimals = static_cast<int>(number);
        } else if (arg == "--limit") {
            // The upper bound fits even a 32-bit long, and 0 is accepted here.
            if (!takeNumber(0, 1000000000, options.Limit)) return false;
        } else if (arg == "--ini") {
            if (!takeValue()) return false;
            options.IniGiven = true;
            options.IniPath = value;
        } else if (hasValue) {
            error = "option " + arg + " takes no value";
            return false;
        } else if (arg == "--auto") {
            options.AutoPrecise = true;
        } else if (arg == "--no-short") {
            options.NoShortNames = true;
        } else if (arg == "--normalize") {
            options.Normalize = true;
        } else if (arg == "--correct") {
            options.Correct = true;
        } else if (arg == "--json") {
            options.Json = true;
        } else if (arg == "--isotopes") {
            options.Isotopes = true;
        } else if (arg == "--nominal") {
            options.Nominal = true;
        } else if (arg == "--help") {
            options.Help = true;
        } else if (arg == "--version") {
            options.Version = true;
        } else {
            // An unknown option, including a misspelling such as "--decimal", ends the parse at
            // once; later arguments are not looked at.
            error = "unknown option " + arg;
            return false;
        }
    }
    // Without --isotopes these would be ignored without a word.
    const char* const pattern = minGiven          ? "--isotopes-min"
                                : resolutionGiven ? "--resolution"
                                : options.Nominal ? "--nominal"
                                                  : nullptr;
    // Only the first of the three in the order above is named. With --isotopes-min and --nominal
    // but no --isotopes, the message names --isotopes-min.
    if (pattern && !options.Isotopes) {
        error = std::string("option ") + pattern + " goes with --isotopes";
        return false;
    }
    // This check runs after the --isotopes test. "--nominal --resolution 1" without --isotopes is
    // therefore reported as "option --resolution goes with --isotopes".
    if (resolutionGiven && options.Nominal) {
        error = "options --nominal and --resolution exclude each other";
        return false;
    }
    return true;
}
