/*
 * Writes zerafin-calc's result for one formula, either as a tab-separated table line or as one
 * JSON object per line. WriteFormulaLine can normalise the given text and expand short names. It
 * tries the single-pass CountValidFormula first and falls back to ReadFormula for a fault place or
 * a trailing charge. The weight, condensed formula, letter-case candidates and isotope pattern all
 * come from the resulting neutral text and counts. AppendTableText echoes text with control bytes,
 * ambiguous backslashes and non-UTF-8 bytes escaped, using PlainRunEnd to copy harmless runs
 * whole; AppendJsonString and AppendJsonNumber do the same job for JSON.
 */
#include "calc_output.h"

#include "TextEncoding.h"
#include "chemlib.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

using namespace chem;

namespace {

// key is written without escaping, so it must be a plain literal. The comma between fields is left
// to the caller.
void AppendKey(std::string& out, const char* key) {
    out += '"';
    out += key;
    out += "\":";
}

void AppendStringField(std::string& out, const char* key, std::string_view value) {
    AppendKey(out, key);
    AppendJsonString(out, value);
}

void AppendNumberField(std::string& out, const char* key, double value) {
    AppendKey(out, key);
    AppendJsonNumber(out, value);
}

} // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    static const char Hex[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const size_t n = ini::Utf8SequenceLength(text, i);
            if (n == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(text, i, n);
                i += n;
            }
            continue;
        }
        ++i;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += "\\u00";
                out += Hex[c >> 4];
                out += Hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

// JSON has no NaN or infinity, so those become null. Seventeen significant digits make the value
// read back exactly: 18.015 prints as 18.015000000000001, while 0.5 stays 0.5. Forty bytes cover
// the longest form, such as -1.2345678901234567e-308.
void AppendJsonNumber(std::string& out, double x) {
    if (!std::isfinite(x)) {
        out += "null";
        return;
    }
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 17);
    out.append(buf, r.ptr);
}

namespace {

// A place found in the text that was read (1-based bytes) as characters of the text as given,
// through the normalisation's origins when there was one.
std::pair<int, int> CharacterPlace(std::string_view given, const std::vector<TSpan>* origins,
                                   int start, int end) {
    // start and end are 1-based inclusive byte positions, mapped to bytes of the given text when
    // origins exist. Counting the characters before Start gives the first character, and counting
    // through End gives the last. In "éX" (é takes two bytes), bytes 3..3 give characters 2..2.
    const TSpan bytes = origins ? OriginOf(*origins, start, end) : TSpan{start, end};
    // A start below 1 means no place, returned as {0,0}; the table then omits the place and the
    // JSON shows [0,0].
    if (bytes.Start < 1) return {0, 0};
    return {CountCharacters(given.substr(0, static_cast<size_t>(bytes.Start - 1))) + 1,
            CountCharacters(given.substr(0, static_cast<size_t>(bytes.End)))};
}

// The letter-case candidates of an expanded text, in the user's terms, each followed by the
// charge as it was typed.
struct TCandidates {
    // Candidates in the order CorrectLetterCase reports them, capped at the context's Limit.
    std::vector<std::string> All;
    // Empty when CorrectLetterCase reports no best candidate.
    std::string Best;
};

// The callback returns true while fewer than Limit candidates are stored, so with Limit 3 it
// answers true, true, false. Callers reach this only with Limit above 0. Short names are collapsed
// back and the typed charge is appended, so the candidates read in the user's terms.
TCandidates FindCandidates(std::string_view expanded, const std::string& chargeText,
                           const TCalcContext& context) {
    TCandidates found;
    std::string best;
    CorrectLetterCase(
        [&](const std::string& candidate) {
            found.All.push_back(CollapseShortNames(candidate) + chargeText);
            return static_cast<long>(found.All.size()) < context.Limit;
        },
        expanded, best, context.MaxPasses);
    if (!best.empty()) found.Best = CollapseShortNames(best) + chargeText;
    return found;
}

// The isotope pattern of a valid formula (short names expanded, charge taken off), with the
// peaks below the context's minimum left out.
TIsotopePattern PatternOf(std::string_view neutral, int charge, const TCalcContext& context) {
    // The options are copied, so setting this formula's charge leaves the shared context
    // unchanged.
    TIsotopePatternOptions options = context.IsotopeOptions;
    options.Charge = charge;
    TIsotopePattern pattern = CalcIsotopePattern(neutral, options);
    std::vector<TIsotopePeak>& peaks = pattern.Peaks;
    // Relative and IsotopesMin are both percent of the largest peak, so with the default 0.01 a
    // peak at 0.005 is dropped.
    peaks.erase(std::remove_if(
                    peaks.begin(), peaks.end(),
                    [&](const TIsotopePeak& peak) { return peak.Relative < context.IsotopesMin; }),
                peaks.end());
    return pattern;
}

// The table's column: m/z:percent pairs separated by spaces, or why there is no pattern.
void AppendPatternColumn(std::string& out, const TIsotopePattern& pattern) {
    // A pattern error fills the column with the reason instead of peaks; the formula itself stays
    // valid.
    if (pattern.Error != TIsotopePatternError::None) {
        out += IsotopePatternMessage(pattern);
        return;
    }
    char pair[64];
    for (size_t k = 0; k < pattern.Peaks.size(); ++k) {
        // Each pair is m/z with five decimals and percent with four, such as 18.01056:100.0000.
        // snprintf cuts an over-long pair at 64 bytes rather than writing past it.
        std::snprintf(pair, sizeof pair, "%s%.5f:%.4f", k ? " " : "", pattern.Peaks[k].MZ,
                      pattern.Peaks[k].Relative);
        out += pair;
    }
}

// This writes its own leading comma, so it must follow another field. An error gives "isotopes":
// null plus the error's name.
void AppendPatternJson(std::string& out, const TIsotopePattern& pattern) {
    if (pattern.Error != TIsotopePatternError::None) {
        out += ",\"isotopes\":null,";
        AppendStringField(out, "isotopes_error", IsotopePatternErrorName(pattern.Error));
        return;
    }
    out += ",\"isotopes\":[";
    for (size_t k = 0; k < pattern.Peaks.size(); ++k) {
        out += k ? ",[" : "[";
        AppendJsonNumber(out, pattern.Peaks[k].MZ);
        out += ',';
        AppendJsonNumber(out, pattern.Peaks[k].Relative);
        out += ']';
    }
    out += ']';
}

// The weight shown for a formula: the element masses' sum, less the electrons of a charge.
double ShownWeight(const TElementCounts& masses, int charge) {
    // Charge 0 skips ChargedWeight, so a neutral formula shows exactly the sum.
    const double neutral = SumElementValues(masses);
    return charge == 0 ? neutral : ChargedWeight(neutral, charge);
}

} // namespace

namespace {

// Bytes the table does not echo as they are: controls, backslashes and all of UTF-8's.
struct TNeedsCare {
    // One flag per byte value: true for 0x00..0x1F, 0x7F..0xFF and the backslash.
    bool Of[256] = {};
    // constexpr, so NeedsCare below is built at compile time.
    constexpr TNeedsCare() {
        for (int c = 0; c < 0x20; ++c) Of[c] = true;
        for (int c = 0x7F; c < 256; ++c) Of[c] = true;
        Of[static_cast<int>('\\')] = true;
    }
};

constexpr TNeedsCare NeedsCare;

// The end of the run from i of bytes that are echoed as they are.
size_t PlainRunEnd(std::string_view text, size_t i) {
#if defined(__SSE2__)
    // Sixteen at a time: as signed bytes, everything from 0x80 is below the space too.
    const __m128i space = _mm_set1_epi8(0x20), del = _mm_set1_epi8(0x7F),
                  backslash = _mm_set1_epi8('\\');
    // Fewer than 16 remaining bytes fall through to the table loop, and without SSE2 the loop does
    // all the work; both paths stop at the same byte.
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const __m128i care =
            _mm_or_si128(_mm_cmplt_epi8(v, space),
                         _mm_or_si128(_mm_cmpeq_epi8(v, del), _mm_cmpeq_epi8(v, backslash)));
        // __builtin_ctz gives the offset of the first flagged byte in the block, so mask 0b1000
        // means byte i+3.
        if (const int mask = _mm_movemask_epi8(care))
            return i + static_cast<size_t>(__builtin_ctz(mask));
    }
#endif
    while (i < text.size() && !NeedsCare.Of[static_cast<unsigned char>(text[i])]) ++i;
    return i;
}

} // namespace

// A backslash is doubled only where the text after it would read as an escape. "a\b" stays as
// typed, while a backslash followed by the letter n becomes two backslashes and n.
void AppendTableText(std::string& out, std::string_view text) {
    static const char Hex[] = "0123456789abcdef";
    auto appendHex = [&](unsigned char c) {
        out += "\\x";
        out += Hex[c >> 4];
        out += Hex[c & 15];
    };
    // Whether the bytes at i are written as an escape (so a backslash before them is doubled).
    auto escapedAt = [&](size_t i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return true;
        if (c < 0x80) return c == 't' || c == 'r' || c == 'n' || c == 'x';
        const int n = Utf8SequenceLength(text, i);
        // Invalid UTF-8 and the C1 range (C2 80..C2 9F) are written as \x escapes below, so a
        // backslash before them is doubled too.
        return n == 0 || (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);
    };
    for (size_t i = 0; i < text.size();) {
        // Runs that need nothing (every valid formula is one) are copied whole.
        const size_t plain = PlainRunEnd(text, i);
        out.append(text, i, plain - i);
        if ((i = plain) == text.size()) break;
        const auto c = static_cast<unsigned char>(text[i]);
        // A run of backslashes is judged as a whole by the byte after it. Two backslashes then t
        // become four backslashes then t, while backslashes at the very end stay as they are.
        if (c == '\\') {
            size_t end = i;
            while (end < text.size() && text[end] == '\\') ++end;
            const bool doubled = end < text.size() && escapedAt(end);
            out.append((end - i) * (doubled ? 2 : 1), '\\');
            i = end;
            continue;
        }
        if (c >= 0x80) {
            const int n = Utf8SequenceLength(text, i);
            if (n == 0) {
                appendHex(c); // not UTF-8
                ++i;
            } else if (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
                appendHex(c); // a C1 control, U+0080..U+009F
                appendHex(static_cast<unsigned char>(text[i + 1]));
                i += 2;
            } else {
                out.append(text, i, static_cast<size_t>(n));
                i += static_cast<size_t>(n);
            }
            continue;
        }
        // Tab, CR and LF get letter escapes; other controls and DEL get \xHH, so byte 0x1B gives
        // \x1b.
        ++i;
        if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c < 0x20 || c == 0x7F)
            appendHex(c);
        else
            out += static_cast<char>(c);
    }
}

// Appends exactly one line to out and returns the formula's code, 0 for valid. notes may be null;
// only the table branch adds to it.
int WriteFormulaLine(std::string_view given, const TCalcContext& context, bool json,
                     std::string& out, std::string* notes) {
    // With --normalize the text read is the normalised one; places are still shown in the given.
    std::vector<TSpan> origins;
    // origins maps bytes of the normalised text back to the given text for CharacterPlace.
    const std::string normalized =
        context.Normalize ? NormalizeFormulaTracked(given, origins).Text : std::string();
    const std::string_view input = context.Normalize ? std::string_view(normalized) : given;

    // Without short names the text stands as typed: no copy for the common case.
    const bool expands = ShortNamesEnabled && !ShortNameList.empty();
    const std::string expandedCopy = expands ? ExpandShortNames(std::string(input)) : std::string();
    const std::string_view expanded = expands ? std::string_view(expandedCopy) : input;
    // Text with typed angle brackets skips the single-pass count and never gets candidates.
    const bool typedAngles = HasAngleBrackets(input);
    TElementCounts counts{}, masses{};
    // A valid formula is read once: checked and counted together.
    const bool counted = !typedAngles && CountValidFormula(expanded, counts, masses);
    // Anything else is read in full: the place of its fault, or a charge at its end.
    TFormulaReading reading;
    // On the counted path, reading stays default-built, and its fields are used only behind the
    // counted tests below.
    if (!counted) reading = ReadFormula(input);
    const int code = counted ? 0 : reading.Code;
    const int charge = counted ? 0 : reading.Charge;
    const std::string_view neutral = counted ? expanded : std::string_view(reading.Expanded);
    // neutralTyped is the unexpanded input before the charge, and chargeText is the rest. For
    // "SO4^2-" with a NeutralLength of 3, chargeText is "^2-".
    const std::string_view neutralTyped =
        input.substr(0, counted ? input.size() : reading.NeutralLength);
    const std::string chargeText(input.substr(neutralTyped.size()));
    double weight = 0;
    // On the counted path, counts and masses are already filled; otherwise, such as for a charged
    // formula, they are counted here from the neutral text.
    if (code == 0) {
        if (!counted) CountElements(neutral, counts, masses);
        weight = ShownWeight(masses, charge);
    }
    const std::pair<int, int> place =
        code == 0 ? std::pair<int, int>{0, 0}
                  : CharacterPlace(given, context.Normalize ? &origins : nullptr,
                                   reading.ErrorStart, reading.ErrorEnd);
    // Candidates are sought only for codes 0 and 5, never for typed angle brackets, and never when
    // Limit is 0.
    const bool withCandidates =
        context.Correct && (code == 0 || code == 5) && !typedAngles && context.Limit > 0;

    if (!json) {
        // The given text is echoed, not the normalised or expanded one, so each line matches its
        // input.
        AppendTableText(out, given);
        out += '\t';
        if (code == 0) {
            out += FormatAmount(weight, context.Style);
            out += '\t';
            out += BuildCondensedFormula(counts, context.Style.Precise);
            if (charge != 0) out += ChargeSuffix(charge);
        } else {
            out += FormulaErrorMessages[code];
            if (place.first > 0) out += "(第 " + std::to_string(place.first) + " 个字符)";
        }
        // The candidates column is written even when it stays empty, so the isotope column keeps
        // its position.
        if (context.Correct) {
            // The most likely candidate first, marked; the others in the order found.
            out += '\t';
            if (withCandidates) {
                const TCandidates candidates = FindCandidates(neutral, chargeText, context);
                bool first = true;
                if (!candidates.Best.empty()) {
                    out += '*';
                    AppendTableText(out, candidates.Best);
                    first = false;
                }
                for (const std::string& candidate : candidates.All) {
                    // Best may also be in All, so it is skipped here to appear only once.
                    if (candidate == candidates.Best) continue;
                    if (!first) out += ' ';
                    first = false;
                    AppendTableText(out, candidate);
                }
            }
        }
        // The column is left empty for a refused formula, again keeping columns aligned.
        if (context.Isotopes) {
            out += '\t';
            if (code == 0) AppendPatternColumn(out, PatternOf(neutral, charge, context));
        }
        out += '\n';
        // A note is written only for a valid uncharged formula whose CaretChargeForm is non-empty,
        // such as Fe3+, where the final plus was read as a separator.
        if (notes && code == 0 && charge == 0) {
            const std::string caret = CaretChargeForm(input);
            if (!caret.empty()) {
                *notes += "zerafin-calc: ";
                AppendTableText(*notes, given);
                *notes += ": the final '";
                *notes += input.back();
                *notes += "' is a separator, not a charge; a charge is written ";
                *notes += caret;
                *notes += '\n';
            }
        }
        return code;
    }

    out += '{';
    AppendStringField(out, "input", given);
    if (context.Normalize) {
        out += ',';
        AppendStringField(out, "normalized", input);
    }
    out += ',';
    // Without short-name expansion, "expanded" equals the text read.
    AppendStringField(out, "expanded", expanded);
    out += ",\"code\":";
    out += std::to_string(code);
    out += ',';
    AppendStringField(out, "message", FormulaErrorMessages[code]);
    if (code == 0) {
        out += ',';
        AppendNumberField(out, "weight", weight);
        out += ',';
        const double live = CalcFormulaWeight(neutral);
        AppendNumberField(out, "live_weight", charge == 0 ? live : ChargedWeight(live, charge));
        out += ',';
        AppendStringField(out, "weight_text", FormatAmount(weight, context.Style));
        out += ',';
        AppendStringField(out, "condensed",
                          BuildCondensedFormula(counts, context.Style.Precise) +
                              ChargeSuffix(charge));
        out += ',';
        AppendNumberField(out, "unsaturation", DegreeOfUnsaturation(counts));
        // Rows with Element 0 are short-name rows. The two loops below split the rows into
        // "elements" and "short_rows".
        const auto rows =
            BuildCompositionRows(counts, masses, std::string(neutral), std::string(neutralTyped),
                                 context.ShortRows, context.Style);
        out += ",\"elements\":[";
        bool first = true;
        for (const TCompositionRow& row : rows) {
            if (row.Element == 0) continue;
            if (!first) out += ',';
            first = false;
            out += '{';
            AppendStringField(out, "symbol", row.Cells[0]);
            out += ',';
            AppendNumberField(out, "count", row.Count);
            out += ',';
            AppendStringField(out, "count_text", row.Cells[1]);
            out += ',';
            AppendNumberField(out, "mass", row.Mass);
            out += ',';
            AppendStringField(out, "mass_text", row.Cells[2]);
            out += ',';
            AppendStringField(out, "percent_text", row.Cells[3]);
            out += '}';
        }
        out += "],\"short_rows\":[";
        first = true;
        for (const TCompositionRow& row : rows) {
            if (row.Element != 0) continue;
            if (!first) out += ',';
            first = false;
            out += '{';
            AppendStringField(out, "label", row.Cells[0]);
            out += ',';
            AppendStringField(out, "count_text", row.Cells[1]);
            out += ',';
            AppendStringField(out, "mass_text", row.Cells[2]);
            out += ',';
            AppendStringField(out, "percent_text", row.Cells[3]);
            out += '}';
        }
        out += "],";
        AppendStringField(out, "hill",
                          HillFormulaOf(neutral, counts, context.Style.Precise) +
                              ChargeSuffix(charge));
        out += ',';
        const double monoisotopic = MonoisotopicMass(neutral);
        AppendNumberField(out, "monoisotopic",
                          charge == 0 ? monoisotopic : ChargedWeight(monoisotopic, charge));
        if (charge != 0) out += ",\"charge\":" + std::to_string(charge);
        const std::vector<TAlternativeReading> alternatives = AlternativeReadings(input);
        // Only the first alternative is written; its weight comes from reading and counting its
        // text afresh.
        if (!alternatives.empty()) {
            // One alternative: the hydrate reading where both apply.
            const TFormulaReading other = ReadFormula(alternatives.front().Text);
            TElementCounts otherCounts{}, otherMasses{};
            CountElements(other.Expanded, otherCounts, otherMasses);
            out += ",\"alternative\":{";
            AppendStringField(out, "formula", alternatives.front().Text);
            out += ',';
            AppendNumberField(out, "weight", ShownWeight(otherMasses, other.Charge));
            out += '}';
        }
        if (charge == 0) {
            const std::string caret = CaretChargeForm(input);
            if (!caret.empty()) {
                out += ',';
                AppendStringField(out, "caret_form", caret);
            }
        }
        if (context.Isotopes) AppendPatternJson(out, PatternOf(neutral, charge, context));
    } else {
        out += ",\"position\":[" + std::to_string(place.first) + ',' +
               std::to_string(place.second) + ']';
        if (charge != 0) out += ",\"charge\":" + std::to_string(charge);
    }
    // With --correct, "candidates" and "best" appear on every line, left empty when no candidates
    // were sought.
    if (context.Correct) {
        out += ",\"candidates\":[";
        TCandidates candidates;
        if (withCandidates) candidates = FindCandidates(neutral, chargeText, context);
        for (size_t k = 0; k < candidates.All.size(); ++k) {
            if (k > 0) out += ',';
            AppendJsonString(out, candidates.All[k]);
        }
        out += "],";
        AppendStringField(out, "best", candidates.Best);
    }
    out += "}\n";
    return code;
}
