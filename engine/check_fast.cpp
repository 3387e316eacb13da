// One pass that accepts exactly the texts in which every sub-check of CheckFormula finds nothing
// wrong: legal characters, properly nested brackets, numbers that convert, isotope designations
// of a non-zero number and one symbol, and letters that all read as known symbols. Anything else
// is left to the sub-checks, which name the error.
#include "char_classes.h"
#include "fast_paths.h"
#include "readers.h"

namespace chem::fast {

namespace {

// A run of digits and points converts when it has at most one point and is too short to
// overflow; longer runs ask the converter.
inline bool NumberRunConverts(const char* p, int& i) {
    const int start = i;
    int points = 0;
    for (; CharClass[p[i]] == ClassNumber; ++i) points += p[i] == '.';
    if (points > 1) return false;
    if (i - start < 300) return true;
    double value = 0;
    return ConvertNumber(std::string_view(p + start, static_cast<size_t>(i - start)), value);
}

// A symbol at i (a capital): with a following small letter the pair must be known, else the
// capital alone; i moves past it.
inline bool SymbolReads(const char* p, int& i) {
    const char capital = p[i], next = p[i + 1];
    const bool small = static_cast<unsigned>(next - 'a') < 26;
    i += 1 + small;
    return SymbolIndex[capital - 'A'][small ? next - 'a' + 1 : 0] != 0;
}

} // namespace

bool PassesCheck(std::string_view text) {
    constexpr int MaxOpen = 256; // deeper nesting is left to the sub-checks
    char open[MaxOpen];
    int depth = 0;
    const char* p = PaddedCopy(text);
    const int n = static_cast<int>(text.size());
    for (int i = 0;;) {
        const char c = p[i];
        const TCharClass cls = CharClass[c];
        // Tested by frequency with plain branches: a jump table mispredicts more.
        if (__builtin_expect(cls == ClassCapital, 1)) {
            if (!SymbolReads(p, i)) return false;
        } else if (cls == ClassNumber) {
            if (!NumberRunConverts(p, i)) return false;
        } else if (cls == ClassSeparator) {
            ++i;
        } else if (cls == ClassOpen) {
            if (depth == MaxOpen) return false;
            open[depth++] = ClosingBracketOf(c);
            ++i;
        } else if (cls == ClassClose) {
            if (depth == 0 || open[depth - 1] != c) return false;
            --depth;
            ++i;
        } else if (cls == ClassBrace) {
            int close = 0, element = 0;
            if (!ValidIsotope(p, i, close, element)) return false;
            i = close + 1;
        } else {
            // the end, or illegal characters, a stray "}", small letters not after a capital
            return cls == ClassEnd && i == n && depth == 0;
        }
    }
}

} // namespace chem::fast
