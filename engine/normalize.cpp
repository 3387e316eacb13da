#include "normalize.h"

#include "elements.h"
#include "readers.h"
#include "utf8.h"

namespace chem {

namespace {

inline bool IsSpaceLike(char32_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

inline bool IsZeroWidth(char32_t c) {
    return (c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF;
}

inline bool IsHydrateDot(char32_t c) {
    return c == 0x00B7 || c == 0x2022 || c == 0x2219 || c == 0x22C5 || c == 0x30FB || c == '*';
}

// The digit of a superscript digit, or -1.
int SuperscriptDigit(char32_t c) {
    if (c == 0x2070) return 0;
    if (c == 0x00B9) return 1;
    if (c == 0x00B2) return 2;
    if (c == 0x00B3) return 3;
    if (c >= 0x2074 && c <= 0x2079) return static_cast<int>(c - 0x2070);
    return -1;
}

// '+' or '-' for a superscript sign, else 0.
char SuperscriptSign(char32_t c) {
    return c == 0x207A ? '+' : c == 0x207B ? '-' : 0;
}

// Bytes that may need work: everything outside ASCII, the asterisk, and D and T (which mostly
// begin Dy, Ta and the like, and are looked at once more).
struct TInterestingBytes {
    bool Of[256] = {};
    constexpr TInterestingBytes() {
        for (int c = 0x80; c < 256; ++c) Of[c] = true;
        Of[static_cast<int>('*')] = true;
        Of[static_cast<int>('D')] = true;
        Of[static_cast<int>('T')] = true;
    }
};

inline constexpr TInterestingBytes Interesting;

// True when no step would change text; most texts are plain formulas and take only this scan.
bool NothingToDo(std::string_view text) {
    if (text.empty()) return true;
    if (IsSpaceLike(static_cast<unsigned char>(text.front())) ||
        IsSpaceLike(static_cast<unsigned char>(text.back())))
        return false;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!Interesting.Of[c]) continue;
        if (c != 'D' && c != 'T') return false;
        if (i + 1 < n && IsSmall(text[i + 1]) && LookupSymbol(text[i], text[i + 1]) != 0) continue;
        return false;
    }
    return true;
}

// One character of the text as the steps see it.
struct TUnit {
    char32_t Code = 0; // the code point; for a stray byte, the byte
    bool Stray = false;
    bool Kept = false; // within a short name: left as given
    TSpan From;        // its bytes in the given text
    std::string Out;   // what it is written as

    char Ascii() const { return !Stray && Code < 0x80 ? static_cast<char>(Code) : '\0'; }
    bool Free() const { return !Kept; }
    void Become(char c) {
        Code = static_cast<unsigned char>(c);
        Out.assign(1, c);
    }
};

TUnit Made(std::string out, TSpan from) {
    TUnit u;
    u.Code = static_cast<unsigned char>(out[0]);
    u.From = from;
    u.Out = std::move(out);
    u.Kept = true; // made by a step: no later step touches it again
    return u;
}

std::vector<TUnit> Decode(std::string_view text) {
    const std::vector<bool> covered = ShortNameCoverage(text);
    std::vector<TUnit> units;
    units.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        int length = Utf8SequenceLength(text, i);
        TUnit u;
        if (length == 0) {
            u.Stray = true;
            u.Code = static_cast<unsigned char>(text[i]);
            length = 1;
        } else {
            u.Code = DecodeUtf8(text, i, length);
        }
        u.From = {static_cast<int>(i + 1), static_cast<int>(i) + length};
        u.Out.assign(text, i, static_cast<size_t>(length));
        for (int k = 0; k < length; ++k) u.Kept = u.Kept || covered[i + static_cast<size_t>(k)];
        units.push_back(std::move(u));
        i += static_cast<size_t>(length);
    }
    return units;
}

// Full-width forms, subscripts and zero-width characters, character by character.
void MapCharacters(std::vector<TUnit>& units) {
    std::vector<TUnit> mapped;
    mapped.reserve(units.size());
    for (TUnit& u : units) {
        if (u.Free() && !u.Stray) {
            if (IsZeroWidth(u.Code)) continue;
            if (u.Code >= 0xFF01 && u.Code <= 0xFF5E)
                u.Become(static_cast<char>(u.Code - 0xFEE0));
            else if (u.Code == 0x3000)
                u.Become(' ');
            else if (u.Code >= 0x2080 && u.Code <= 0x2089)
                u.Become(static_cast<char>('0' + (u.Code - 0x2080)));
        }
        mapped.push_back(std::move(u));
    }
    units.swap(mapped);
}

void Trim(std::vector<TUnit>& units) {
    size_t begin = 0, end = units.size();
    while (begin < end && units[begin].Free() && IsSpaceLike(units[begin].Ascii())) ++begin;
    while (end > begin && units[end - 1].Free() && IsSpaceLike(units[end - 1].Ascii())) --end;
    units.erase(units.begin() + static_cast<std::ptrdiff_t>(end), units.end());
    units.erase(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(begin));
}

// The ASCII digit of a superscript digit.
std::string DigitText(char32_t superscript) {
    return std::string(1, static_cast<char>('0' + SuperscriptDigit(superscript)));
}

bool IsFreeSuperscript(const TUnit& u) {
    return u.Free() && !u.Stray && (SuperscriptDigit(u.Code) >= 0 || SuperscriptSign(u.Code));
}

// Superscript digits and a sign at the end (digits then sign, or sign then digits, or a sign
// alone), after something: the caret form of the charge, digits first.
void ChargeToCaretForm(std::vector<TUnit>& units) {
    size_t r = units.size();
    while (r > 0 && IsFreeSuperscript(units[r - 1])) --r;
    if (r == 0 || r == units.size()) return;
    char sign = 0;
    size_t signAt = 0;
    for (size_t k = r; k < units.size(); ++k) {
        if (const char s = SuperscriptSign(units[k].Code)) {
            if (sign) return;
            sign = s;
            signAt = k;
        }
    }
    const bool signAtAnEnd = signAt == r || signAt == units.size() - 1;
    if (!sign || !signAtAnEnd) return;
    std::vector<TUnit> charge;
    charge.push_back(Made("^", units[r].From));
    for (size_t k = r; k < units.size(); ++k)
        if (k != signAt) charge.push_back(Made(DigitText(units[k].Code), units[k].From));
    charge.push_back(Made(std::string(1, sign), units[signAt].From));
    units.resize(r);
    for (TUnit& u : charge) units.push_back(std::move(u));
}

// Superscript digits right before a capital: the mass number of that symbol.
void MassNumbersToIsotopes(std::vector<TUnit>& units) {
    std::vector<TUnit> out;
    out.reserve(units.size() + 8);
    for (size_t i = 0; i < units.size();) {
        size_t end = i;
        while (end < units.size() && units[end].Free() && !units[end].Stray &&
               SuperscriptDigit(units[end].Code) >= 0)
            ++end;
        const bool symbolFollows =
            end > i && end < units.size() && units[end].Free() && IsCapital(units[end].Ascii());
        if (!symbolFollows) {
            // No later digit of the run is followed by a symbol either: pass the run at once.
            const size_t next = end > i ? end : i + 1;
            for (; i < next; ++i) out.push_back(std::move(units[i]));
            continue;
        }
        out.push_back(Made("{", units[i].From));
        for (size_t k = i; k < end; ++k)
            out.push_back(Made(DigitText(units[k].Code), units[k].From));
        size_t last = end;
        out.push_back(Made(units[end].Out, units[end].From));
        if (end + 1 < units.size() && units[end + 1].Free() && IsSmall(units[end + 1].Ascii())) {
            last = end + 1;
            out.push_back(Made(units[last].Out, units[last].From));
        }
        out.push_back(Made("}", units[last].From));
        i = last + 1;
    }
    units.swap(out);
}

inline bool IsFreeBlank(const TUnit& u) {
    return u.Free() && (u.Ascii() == ' ' || u.Ascii() == '\t');
}

// A hydrate dot with something on both sides becomes the separator; the blanks around it go.
void HydrateDotsToSeparators(std::vector<TUnit>& units) {
    std::vector<bool> drop(units.size(), false);
    for (size_t i = 0; i < units.size(); ++i) {
        if (!units[i].Free() || units[i].Stray || !IsHydrateDot(units[i].Code)) continue;
        size_t before = i, after = i + 1;
        while (before > 0 && IsFreeBlank(units[before - 1])) --before;
        while (after < units.size() && IsFreeBlank(units[after])) ++after;
        if (before == 0 || after == units.size()) continue;
        for (size_t k = before; k < after; ++k) drop[k] = k != i;
        units[i].Become('-');
    }
    std::vector<TUnit> out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i)
        if (!drop[i]) out.push_back(std::move(units[i]));
    units.swap(out);
}

// D and T for deuterium and tritium, where they begin no known symbol and stand outside braces.
void HydrogenIsotopeLetters(std::vector<TUnit>& units) {
    int braces = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        const char c = units[i].Ascii();
        if (c == '{') ++braces;
        if (c == '}') --braces;
        if ((c != 'D' && c != 'T') || !units[i].Free() || braces != 0) continue;
        const char next = i + 1 < units.size() ? units[i + 1].Ascii() : '\0';
        if (IsSmall(next) && LookupSymbol(c, next) != 0) continue;
        units[i].Out = c == 'D' ? "{2H}" : "{3H}";
        units[i].Kept = true;
    }
}

TNormalizedFormula Normalize(std::string_view text, std::vector<TSpan>* origins) {
    TNormalizedFormula result;
    if (NothingToDo(text)) {
        result.Text.assign(text);
        if (origins) {
            origins->resize(text.size());
            for (size_t i = 0; i < text.size(); ++i)
                (*origins)[i] = {static_cast<int>(i + 1), static_cast<int>(i + 1)};
        }
        return result;
    }
    std::vector<TUnit> units = Decode(text);
    MapCharacters(units);
    Trim(units);
    ChargeToCaretForm(units);
    MassNumbersToIsotopes(units);
    HydrateDotsToSeparators(units);
    HydrogenIsotopeLetters(units);
    if (origins) origins->clear();
    for (const TUnit& u : units) {
        result.Text += u.Out;
        if (origins) origins->insert(origins->end(), u.Out.size(), u.From);
    }
    result.Changed = result.Text != text;
    return result;
}

} // namespace

TNormalizedFormula NormalizeFormula(std::string_view text) {
    return Normalize(text, nullptr);
}

TNormalizedFormula NormalizeFormulaTracked(std::string_view text, std::vector<TSpan>& origins) {
    return Normalize(text, &origins);
}

} // namespace chem
