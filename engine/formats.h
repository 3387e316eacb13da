// Number formats of every shown result. "." is the decimal separator everywhere.
#pragma once

#include <string>

namespace chem {

// 15 significant digits, trailing zeros dropped; scientific ("1.5E-005") below 0.0001 and from
// 1E15.
std::string FormatGeneral(double x);

// Rounded to n decimals and written with exactly n of them; exact ties round away from zero.
std::string FormatFixed(double x, int n);

// How weights, masses and mass fractions are shown (the settings AutoPrecise and Precise).
struct TAmountStyle {
    bool AutoPrecise = false;
    int Precise = 4;
};

// FormatGeneral when AutoPrecise, else FormatFixed with Precise decimals.
std::string FormatAmount(double x, const TAmountStyle& style);

} // namespace chem
