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
    bool Help = false;
    bool Version = false;
    std::vector<std::string> Formulas; // empty: read standard input
};

// Parses argv[1..]; false with a message for standard error on a usage error.
bool ParseCalcOptions(const std::vector<std::string>& args, TCalcOptions& options,
                      std::string& error);

extern const char* const CalcUsage;
