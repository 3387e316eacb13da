// Random valid formulas for property tests: components, groups nested a few levels, isotopes,
// fractional counts and coefficients.
#pragma once

#include "chemlib.h"

#include <random>
#include <string>

// Draws everything from a seeded std::mt19937, so a seed always yields the same formulas.
class FormulaGenerator {
public:
    explicit FormulaGenerator(unsigned seed) : random_(seed) {}

    std::string Formula(int depth = 0) {
        std::string out;
        // The top level has one to three components and nested groups one or two; each component
        // has one to five units.
        const int components = 1 + Pick(depth == 0 ? 3 : 2);
        for (int c = 0; c < components; ++c) {
            if (c > 0) out += "+-=\\"[Pick(4)];
            if (Pick(3) == 0) out += Number();
            const int units = 1 + Pick(5);
            for (int u = 0; u < units; ++u) {
                const int kind = Pick(10);
                // Brackets open only while depth is under 4; kind 0 at that depth falls through to
                // a plain element.
                if (kind == 0 && depth < 4) {
                    const char* brackets[] = {"()", "[]", "<>"};
                    const char* b = brackets[Pick(3)];
                    out += b[0];
                    out += Formula(depth + 1);
                    out += b[1];
                } else if (kind == 1) {
                    out += '{';
                    // A third of designations have no mass number, as in {C}; the others take 1 to
                    // 250 whatever the element.
                    if (Pick(3) != 0) out += std::to_string(1 + Pick(250));
                    out += chem::ElementSymbols[1 + Pick(chem::ElementCount)];
                    out += '}';
                } else {
                    out += chem::ElementSymbols[1 + Pick(chem::ElementCount)];
                }
                if (Pick(2) == 0) out += Number();
            }
        }
        return out;
    }

private:
    // Returns 0 to n - 1 by modulo; n must be positive.
    int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    // Gives a decimal with a leading digit, a bare fraction such as .5, or a whole number from 1
    // to 30, the last in four draws of six.
    std::string Number() {
        switch (Pick(6)) {
        case 0:
            return std::to_string(Pick(10)) + "." + std::to_string(Pick(1000));
        case 1:
            return "." + std::to_string(1 + Pick(99));
        default:
            return std::to_string(1 + Pick(30));
        }
    }
    std::mt19937 random_;
};
