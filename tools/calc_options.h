// Command-line options of zerafin-calc.
#pragma once

#include <string>
#include <vector>

struct TCalcOptions {
    int WeightSet = -1; // -1: from --ini, else 1
    int Decimals = -1;  // -1: from --ini, else 4
    bool AutoPrecise = false;
    bool IniGiven = false;
    std::string IniPath;
    bool NoShortNames = false;
    bool Normalize =
        false; // pasted forms (H₂O, CuSO4·5H2O, ＮａＣｌ) brought to the notation first
    bool Correct = false;
    long Limit = 1000; // candidates at most
    bool Json = false;
    // The isotope pattern of each valid formula: peaks of at least IsotopesMin percent of the
    // largest, merged within Resolution (m/z units) or, with Nominal, by integer mass.
    bool Isotopes = false;
    double IsotopesMin = 0.01;
    double Resolution = 0.01;
    bool Nominal = false;
    bool Help = false;
    bool Version = false;
    std::vector<std::string> Formulas; // empty: read standard input
};

// Parses argv[1..]; false with a message for standard error on a usage error.
bool ParseCalcOptions(const std::vector<std::string>& args, TCalcOptions& options,
                      std::string& error);

extern const char* const CalcUsage;
