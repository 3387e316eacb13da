#include "formats.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace chem {

namespace {

constexpr int GeneralDigits = 15;

// Adds one unit at the last digit of a run of decimal digits; true when the carry ran out of
// the front (all nines), in which case the digits are now all zeros.
bool IncrementDigits(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

// Whether a value whose digits were cut after some position must round up, ties away from zero.
// tail holds the next three digits as printed correctly rounded; only "500" can hide a tie, and
// then exactTail (computed on demand) gives the first dropped digit of the exact expansion.
template <class ExactFirstDropped>
bool RoundsUp(std::string_view tail, ExactFirstDropped exactFirstDropped) {
    if (tail > "500") return true;
    if (tail < "500") return false;
    return exactFirstDropped() >= '5';
}

std::string NonFinite(double x) {
    if (std::isnan(x)) return "NAN";
    return x < 0 ? "-INF" : "INF";
}

// Significant digits of |x| (x finite, not zero) rounded to GeneralDigits, and the decimal
// exponent of the first one: |x| = d1.d2d3... x 10^exponent.
// The digits (without the point) and the decimal exponent of a number in scientific notation.
void SplitScientific(const char* begin, const char* end, std::string& digits, int& exponent) {
    const std::string_view s(begin, static_cast<size_t>(end - begin));
    const size_t e = s.find('e');
    digits.clear();
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.') digits += s[i];
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
}

void SignificantDigits(double a, std::string& digits, int& exponent) {
    char buf[64];
    // The shortest text that reads back as a is, when it has at most 15 digits, also a rounded
    // to 15 digits: a lies within half a unit of its last bit from it, far less than half a unit
    // of the 15th digit. Most results take this way.
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    SplitScientific(buf, r.ptr, digits, exponent);
    if (digits.size() <= static_cast<size_t>(GeneralDigits)) return;

    // 18 significant digits: 15 kept, three to decide the rounding.
    r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, GeneralDigits + 2);
    std::string all;
    SplitScientific(buf, r.ptr, all, exponent);
    digits = all.substr(0, GeneralDigits);
    const bool up = RoundsUp(std::string_view(all).substr(GeneralDigits, 3), [a] {
        char exact[1200];
        auto x = std::to_chars(exact, exact + sizeof exact, a, std::chars_format::scientific, 800);
        std::string_view t(exact, static_cast<size_t>(x.ptr - exact));
        // "d." then the fraction digits: the first dropped digit is significant digit 16.
        return t[2 + GeneralDigits - 1];
    });
    if (up && IncrementDigits(digits)) {
        digits[0] = '1';
        ++exponent;
    }
}

} // namespace

std::string FormatGeneral(double x) {
    if (!std::isfinite(x)) return NonFinite(x);
    if (x == 0) return "0";
    if (std::fabs(x) < 1e15 && x == std::trunc(x)) { // whole numbers, most counts among them
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(x));
        return std::string(buf, r.ptr);
    }
    std::string digits;
    int exponent = 0;
    SignificantDigits(std::fabs(x), digits, exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = x < 0 ? "-" : "";
    if (exponent < -4 || exponent >= GeneralDigits) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1, std::string::npos);
        }
        out += 'E';
        if (exponent < 0) out += '-';
        std::string e = std::to_string(std::abs(exponent));
        out.append(e.size() < 3 ? 3 - e.size() : 0, '0');
        out += e;
    } else if (exponent < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        const size_t intDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits;
            out.append(intDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, intDigits);
            out += '.';
            out.append(digits, intDigits, std::string::npos);
        }
    }
    return out;
}

std::string FormatFixed(double x, int n) {
    if (!std::isfinite(x)) return NonFinite(x);
    if (n < 0) n = 0;
    const double a = std::fabs(x);
    // Printed with three more decimals than kept; a double has at most 309 integer digits.
    char buf[400];
    if (n > 50) n = 50;
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, n + 3);
    std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
    const size_t point = s.find('.');
    std::string digits(s.substr(0, point)); // integer digits, then the n kept decimals
    digits.append(s.substr(point + 1, static_cast<size_t>(n)));
    const bool up = RoundsUp(s.substr(point + 1 + n, 3), [a, n] {
        char exact[1500];
        auto e = std::to_chars(exact, exact + sizeof exact, a, std::chars_format::fixed, 1100);
        std::string_view t(exact, static_cast<size_t>(e.ptr - exact));
        return t[t.find('.') + 1 + n];
    });
    if (up && IncrementDigits(digits)) digits.insert(digits.begin(), '1');

    const size_t intDigits = digits.size() - static_cast<size_t>(n);
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    std::string out = (x < 0 && !zero) ? "-" : "";
    out.append(digits, 0, intDigits);
    if (n > 0) {
        out += '.';
        out.append(digits, intDigits, std::string::npos);
    }
    return out;
}

std::string FormatAmount(double x, const TAmountStyle& style) {
    return style.AutoPrecise ? FormatGeneral(x) : FormatFixed(x, style.Precise);
}

} // namespace chem
