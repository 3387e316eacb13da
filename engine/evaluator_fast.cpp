// One pass over the text with an explicit stack of open groups, for the check and both
// evaluators. The text is accepted only when it reads cleanly: legal characters, brackets
// properly nested (each closes the innermost open one) and at most 127 deep per kind, known
// symbols, numbers that convert, isotope designations of a number and one symbol. These are exactly
// the texts in which no sub-check of CheckFormula finds anything wrong. For such text a group's
// MatchBracket is its partner on the stack and every inner text passes the level test, so the
// evaluators compute the same operations in the same order as the definition.
#include "char_blocks.h"
#include "char_classes.h"
#include "fast_paths.h"
#include "readers.h"
#include "sparse_counts.h"
#include "symbol_pairs.h"

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace chem::fast {

namespace {

// NULs after the text, so that look-aheads and the block of 64 characters holding the end need no
// bound checks.
constexpr int Padding = 64;

// The text followed by Padding NULs, in a buffer kept between calls (single-threaded engine).
const char* PaddedCopy(std::string_view text) {
    static std::vector<char> buffer;
    if (buffer.size() < text.size() + Padding) buffer.resize(text.size() + Padding + 256);
    std::memcpy(buffer.data(), text.data(), text.size());
    std::memset(buffer.data() + text.size(), 0, Padding);
    return buffer.data();
}

// On padded text: the run of digits and points at i, false when it does not convert.
bool ReadRun(const char* p, int& i, double& value) {
    const int start = i;
    while (CharClass[p[i]] == ClassNumber) ++i;
    return ConvertNumber(std::string_view(p + start, static_cast<size_t>(i - start)), value);
}

// On padded text: whether the designation at i ('{') is an optional non-zero number and one known
// symbol; gives its element and the position of its '}'.
bool ValidIsotope(const char* p, int i, int& close, int& element) {
    int k = i + 1;
    if (CharClass[p[k]] == ClassNumber) {
        double mass = 0;
        if (!ReadRun(p, k, mass) || mass == 0) return false;
    }
    if (CharClass[p[k]] != ClassCapital) return false;
    const char capital = p[k++];
    char small = 0;
    if (CharClass[p[k]] == ClassSmall) small = p[k++];
    if (p[k] != '}') return false;
    element = LookupSymbol(capital, small);
    close = k;
    return element != 0;
}

// Runs of up to three number characters, nearly all counts and coefficients (1.5 included), by
// one lookup. Within a run the low nibble of a byte is a digit's value or 14 for the point; the
// key holds the nibbles of the run's first three bytes, 15 for each byte past its end. A longer
// run gets the key of three points. Keys of runs that do not read as a short number give -1,
// and the converter takes them.
class TShortRunTable {
public:
    constexpr TShortRunTable() {
        for (double& v : value_) v = -1;
        for (unsigned key = 0; key < 4096; ++key) {
            const unsigned nibble[3] = {key & 15, key >> 4 & 15, key >> 8 & 15};
            unsigned length = 0;
            while (length < 3 && nibble[length] != 15) ++length;
            bool shape = true; // digits and at most one point, then only ends
            unsigned points = 0, mantissa = 0, fraction = 0;
            for (unsigned k = 0; k < 3; ++k) {
                if (k >= length) {
                    shape = shape && nibble[k] == 15;
                } else if (nibble[k] == 14) {
                    ++points;
                } else if (nibble[k] <= 9) {
                    mantissa = mantissa * 10 + nibble[k];
                    fraction += points;
                } else {
                    shape = false;
                }
            }
            if (!shape || points > 1) continue;
            // Exact integers over an exact power of ten: the one division is correctly rounded.
            value_[key] = length == 0 ? 1.0
                                      : mantissa / (fraction == 0   ? 1.0
                                                    : fraction == 1 ? 10.0
                                                                    : 100.0);
        }
    }
    // The value of the run of length bytes at run, or -1.
    double Value(const char* run, unsigned length) const {
        std::uint32_t bytes;
        std::memcpy(&bytes, run, sizeof bytes);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        bytes = __builtin_bswap32(bytes);
#endif
        const unsigned clamped = length < 4 ? length : 4;
        const std::uint32_t nibbles = (bytes & Keep[clamped]) | Fill[clamped];
        return value_[(nibbles & 0xf) | (nibbles >> 4 & 0xf0) | (nibbles >> 8 & 0xf00)];
    }

private:
    static constexpr std::uint32_t Keep[5] = {0, 0x0f, 0x0f0f, 0x0f0f0f, 0};
    static constexpr std::uint32_t Fill[5] = {0x0f0f0f, 0x0f0f00, 0x0f0000, 0, 0x0e0e0e};
    double value_[4096] = {};
};

inline constexpr TShortRunTable ShortRuns;

// The value of the run of number characters from a to b (1 when it is empty); false when it does
// not convert.
inline bool RunValue(const char* p, int a, int b, double& value) {
    const unsigned length = static_cast<unsigned>(b - a);
    const double shortValue = ShortRuns.Value(p + a, length);
    if (__builtin_expect(shortValue >= 0, 1)) {
        value = shortValue;
        return true;
    }
    // Through a local: were value's own address passed on, it would live in memory on every path.
    double converted = 0;
    if (!ConvertNumber(std::string_view(p + a, length), converted)) return false;
    value = converted;
    return true;
}

struct TOpenGroup {
    double Coefficient; // of the enclosing level's current component
    char Closer;
};

// The count after an isotope designation: a token kind of its own, beside the character classes.
constexpr unsigned KindIsotopeCount = ClassEnd + 1;

// The reading machine; Sink receives the evaluation events of each level.
//
// Every character that is neither a number character nor a small letter starts a token; the
// token's numbers and small letter run up to the next start. The starts come from bit masks of
// whole blocks, so finding the next token never waits for the previous one to be read, and each
// token is handled once its end is known: a symbol with its count, a closing bracket with its
// count, an opening bracket or separator with the coefficient after it. The text's start acts as
// a separator.
template <class Sink> bool Run(std::string_view text, Sink& sink) {
    constexpr int MaxOpen = 3 * Sink::MaxDepthPerKind;
    TOpenGroup open[MaxOpen];
    int depth = 0, kindDepth[3] = {0, 0, 0};
    const char* p = PaddedCopy(text);
    const int n = static_cast<int>(text.size());
    double coefficient = 1;
    unsigned kind = ClassSeparator;
    int s = -1;           // where the pending token starts
    int skipThrough = -1; // the inside of an isotope designation holds no token
    int isotopeElement = 0;
    double isotopeMass = 0;
    std::uint64_t capitalBefore = 0; // the last character of the previous block is a capital
    for (int base = 0;; base += 64) {
        const TBlockMasks m = ClassifyBlock(p + base);
        // A small letter belongs to the capital just before it; any other is not clean text.
        if (m.Small & ~((m.Capital << 1) | capitalBefore)) return false;
        capitalBefore = m.Capital >> 63;
        std::uint64_t starts = ~(m.Number | m.Small);
        const bool lastBlock = n - base < 64;
        // Nothing after the NUL; chosen without a branch, as the length is unpredictable.
        const int endBit = lastBlock ? n - base : 63;
        starts &= ~(std::uint64_t(0xfffffffffffffffe) << endBit);
        if (skipThrough >= base) starts &= ~((std::uint64_t(2) << (skipThrough - base)) - 1);
        while (starts) {
            const int t = base + __builtin_ctzll(starts);
            starts &= starts - 1;
            double multiplier;
            // One jump on the token's kind: which kind comes next is as unpredictable as the
            // text, and a single indirect jump mispredicts once where a chain of tests would
            // mispredict at several of its links.
            switch (kind) {
            case ClassCapital: {
                const unsigned entry = SymbolPairAt(p + s);
                const int e = static_cast<int>(entry & ~SymbolTakesSmall);
                if (e == 0) return false;
                const int small = static_cast<int>(entry >> 7);
                if (!RunValue(p, s + 1 + small, t, multiplier)) return false;
                sink.AddElement(e, ActiveAtomWeights[e], multiplier);
                sink.EndComponentIf(CharClass[p[t]] >= ClassSeparator, coefficient);
                break;
            }
            case ClassSeparator:
                sink.StartComponent();
                if (!RunValue(p, s + 1, t, coefficient)) return false;
                break;
            case ClassOpen: {
                const char c = p[s];
                if (++kindDepth[BracketKind(c)] > Sink::MaxDepthPerKind) return false;
                open[depth++] = {coefficient, ClosingBracketOf(c)};
                sink.BeginLevel();
                sink.StartComponent();
                if (!RunValue(p, s + 1, t, coefficient)) return false;
                break;
            }
            case ClassClose: {
                const char c = p[s];
                if (depth == 0 || open[depth - 1].Closer != c) return false;
                --kindDepth[BracketKind(c)];
                coefficient = open[--depth].Coefficient;
                if (!RunValue(p, s + 1, t, multiplier)) return false;
                sink.EndLevelAsUnit(multiplier);
                sink.EndComponentIf(CharClass[p[t]] >= ClassSeparator, coefficient);
                break;
            }
            case ClassBrace: {
                // t is the symbol inside; the count is read once the token after '}' is
                // known, and no token starts before it.
                int close = 0;
                if (!ValidIsotope(p, s, close, isotopeElement)) return false;
                if constexpr (Sink::NeedsValues) {
                    int pos = s + 1;
                    isotopeMass = ReadIsotopeMass(text, pos, isotopeElement, Sink::IsotopeVariant);
                }
                skipThrough = close;
                starts =
                    close - base < 64 ? starts & ~((std::uint64_t(2) << (close - base)) - 1) : 0;
                kind = KindIsotopeCount;
                s = close;
                continue;
            }
            case KindIsotopeCount:
                if (!RunValue(p, s + 1, t, multiplier)) return false;
                sink.AddElement(isotopeElement, isotopeMass, multiplier);
                sink.EndComponentIf(CharClass[p[t]] >= ClassSeparator, coefficient);
                break;
            default: // a NUL inside the text, a stray '}', an illegal character
                return false;
            }
            kind = CharClass[p[t]];
            s = t;
        }
        if (lastBlock) return depth == 0; // the last token ended at the NUL after the text
    }
}

// x where keep holds, else +0, without a branch (compilers turn a plain select back into one).
inline double KeepIf(bool keep, double x) {
#if defined(__SSE2__) && defined(__x86_64__)
    const __m128d mask = _mm_castsi128_pd(_mm_cvtsi64_si128(-static_cast<long long>(keep)));
    return _mm_cvtsd_f64(_mm_and_pd(_mm_set_sd(x), mask));
#else
    return keep ? x : 0.0;
#endif
}

class TWeightSink {
public:
    static constexpr TIsotopeVariant IsotopeVariant = TIsotopeVariant::Weight;
    static constexpr bool NeedsValues = true;
    static constexpr int MaxDepthPerKind = 127; // as the definition
    double Total() const { return total_; }
    void StartComponent() { component_ = 0; }
    void AddElement(int, double unit, double multiplier) {
        component_ = component_ + unit * multiplier;
    }
    void BeginLevel() {
        savedTotal_[depth_] = total_;
        savedComponent_[depth_++] = component_;
        total_ = 0;
    }
    void EndLevelAsUnit(double multiplier) {
        const double unit = total_;
        --depth_;
        total_ = savedTotal_[depth_];
        component_ = savedComponent_[depth_] + unit * multiplier;
    }
    // Where a component ends is unpredictable: choose the new total without a branch. Adding +0
    // where it does not end leaves the total as it is: the total is never -0.
    void EndComponentIf(bool ends, double coefficient) {
        total_ = total_ + KeepIf(ends, coefficient * component_);
    }

private:
    // Kept apart rather than as pairs: paired, the compiler packs total and component into one
    // vector register and spends shuffles on every unit.
    double savedTotal_[3 * MaxDepthPerKind];
    double savedComponent_[3 * MaxDepthPerKind];
    int depth_ = 0;
    double total_ = 0, component_ = 0;
};

class TCountSink {
public:
    static constexpr TIsotopeVariant IsotopeVariant = TIsotopeVariant::Count;
    static constexpr bool NeedsValues = true;
    static constexpr int MaxDepthPerKind = 127;
    TCountSink() : level_(&CountLevelAt(0)) { level_->All.Clear(); }
    const TSparseCounts& All() const { return CountLevelAt(0).All; }
    void StartComponent() { level_->Component.Clear(); }
    void AddElement(int e, double mass, double multiplier) {
        level_->Component.AddUnit(e, mass, multiplier);
    }
    void BeginLevel() {
        level_ = &CountLevelAt(++depth_); // may move the store: the pointer is taken afresh
        level_->All.Clear();
    }
    void EndLevelAsUnit(double multiplier) {
        TSparseCounts& inner = level_->All;
        level_ = &CountLevelAt(--depth_);
        inner.MoveScaledTo(level_->Component, multiplier);
    }
    void EndComponentIf(bool ends, double coefficient) {
        if (ends) level_->Component.MoveScaledTo(level_->All, coefficient);
    }

private:
    size_t depth_ = 0;
    TCountLevel* level_;
};

// Reading only: the text is accepted exactly when every sub-check of CheckFormula finds nothing
// wrong (which includes the depth bound of the evaluators).
class TCheckSink {
public:
    static constexpr bool NeedsValues = false;
    static constexpr int MaxDepthPerKind = 127;
    void StartComponent() {}
    void AddElement(int, double, double) {}
    void BeginLevel() {}
    void EndLevelAsUnit(double) {}
    void EndComponentIf(bool, double) {}
};

} // namespace

bool PassesCheck(std::string_view text) {
    TCheckSink sink;
    return Run(text, sink);
}

bool TryCalcFormulaWeight(std::string_view text, double& weight) {
    TWeightSink sink;
    if (!Run(text, sink)) return false;
    weight = sink.Total();
    FormulaErrorFlag = false;
    return true;
}

bool TryCountElements(std::string_view text, TElementCounts& counts, TElementCounts& masses) {
    TCountSink sink;
    if (!Run(text, sink)) return false;
    counts.fill(0);
    masses.fill(0);
    sink.All().CopyTo(counts, masses);
    FormulaErrorFlag = false;
    return true;
}

} // namespace chem::fast
