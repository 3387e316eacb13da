// One pass over the text with an explicit stack of open groups. The text is accepted only when it
// reads cleanly: legal characters, brackets properly nested (each closes the innermost open one)
// and at most 127 deep per kind, known symbols, numbers that convert, isotope designations of a
// number and one symbol. For such text a group's MatchBracket is its partner on the stack and
// every inner text passes the level test, so this computes the same operations in the same order
// as the definition.
#include "char_classes.h"
#include "fast_paths.h"
#include "readers.h"
#include "sparse_counts.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace chem::fast {

namespace {} // namespace

const char* PaddedCopy(std::string_view text) {
    static std::vector<char> buffer;
    if (buffer.size() < text.size() + Padding) buffer.resize(text.size() + Padding + 256);
    std::memcpy(buffer.data(), text.data(), text.size());
    std::memset(buffer.data() + text.size(), 0, Padding);
    return buffer.data();
}

// Any run of digits and points at i; false when it does not convert.
bool ReadRun(const char* p, int& i, double& value) {
    const int start = i;
    while (CharClass[p[i]] == ClassNumber) ++i;
    return ConvertNumber(std::string_view(p + start, static_cast<size_t>(i - start)), value);
}

// Validates the designation at i ('{') as a number (optional, non-zero) and one known symbol, and
// gives its element; close is the position of its '}'.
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

namespace {

// The value of a number of at most two digits d0 d1 (one: d0 is a digit, two: d1 too), or 1 when
// there is none, by arithmetic alone: branches on random digits mispredict half the time. The
// unsigned arithmetic wraps where a factor is 0, which leaves the result exact.
inline double ShortNumberValue(unsigned d0, unsigned d1, unsigned one, unsigned two) {
    return static_cast<double>(1 + one * (d0 - 1) + two * (9 * d0 + d1));
}

// The optional number at i (1 when there is none). Whole numbers of up to two digits, nearly all
// counts and coefficients, are read without branching on the digits.
inline bool ReadOptionalNumber(const char* p, int& i, double& value) {
    const unsigned d0 = static_cast<unsigned char>(p[i]) - '0';
    const unsigned d1 = static_cast<unsigned char>(p[i + 1]) - '0';
    const unsigned one = d0 < 10, two = one & (d1 < 10);
    const int length = static_cast<int>(one + two);
    if (CharClass[p[i + length]] != ClassNumber) {
        value = ShortNumberValue(d0, d1, one, two);
        i += length;
        return true;
    }
    return ReadRun(p, i, value);
}

struct TOpenGroup {
    double Coefficient; // of the enclosing level's current component
    char Closer;
};

// The reading machine; Sink receives the evaluation events of each level.
template <class Sink> bool Run(std::string_view text, Sink& sink) {
    constexpr int MaxOpen = 3 * 127;
    TOpenGroup open[MaxOpen];
    int depth = 0, kindDepth[3] = {0, 0, 0};
    const char* p = PaddedCopy(text);
    const int n = static_cast<int>(text.size());
    int i = 0;
    double coefficient = 1;
    bool componentStart = true;
    for (;;) {
        if (componentStart) {
            i += CharClass[p[i]] == ClassSeparator; // one separator, without a loop branch
            while (CharClass[p[i]] == ClassSeparator) ++i;
            sink.StartComponent();
            if (!ReadOptionalNumber(p, i, coefficient)) return false;
            componentStart = false;
        }
        const char c = p[i];
        const TCharClass cls = CharClass[c];
        double multiplier;
        if (__builtin_expect(cls == ClassCapital, 1)) {
            // The symbol and a short count are taken from one 8-byte load: each unit's position
            // then depends on one load and a few register operations, not on a chain of loads.
            std::uint64_t w;
            std::memcpy(&w, p + i, sizeof w);
            const unsigned next = static_cast<unsigned>(w >> 8) & 0xff;
            const unsigned small = next - 'a' < 26; // a small letter always belongs to the symbol
            const int e = SymbolIndex[c - 'A'][small * (next - 'a' + 1)];
            if (e == 0) return false;
            const std::uint64_t rest = w >> (8 + 8 * small);
            const unsigned d0 = (static_cast<unsigned>(rest) & 0xff) - '0';
            const unsigned d1 = (static_cast<unsigned>(rest >> 8) & 0xff) - '0';
            const unsigned one = d0 < 10, two = one & (d1 < 10);
            const unsigned length = one + two;
            const TCharClass after = CharClass[static_cast<char>(rest >> (8 * length))];
            if (__builtin_expect(after != ClassNumber, 1)) {
                multiplier = ShortNumberValue(d0, d1, one, two);
                i += static_cast<int>(1 + small + length);
                sink.AddElement(e, ActiveAtomWeights[e], multiplier);
                sink.EndComponentIf(after >= ClassSeparator, coefficient);
                continue;
            }
            i += static_cast<int>(1 + small);
            if (!ReadRun(p, i, multiplier)) return false;
            sink.AddElement(e, ActiveAtomWeights[e], multiplier);
        } else {
            switch (cls) {
            case ClassEnd:
                return i == n && depth == 0; // a NUL inside the text is illegal
            case ClassSeparator:
                componentStart = true;
                continue;
            case ClassOpen:
                if (++kindDepth[BracketKind(c)] > 127) return false;
                open[depth++] = {coefficient, ClosingBracketOf(c)};
                sink.BeginLevel();
                ++i;
                componentStart = true;
                continue;
            case ClassClose:
                if (depth == 0 || open[depth - 1].Closer != c) return false;
                --kindDepth[BracketKind(c)];
                coefficient = open[--depth].Coefficient;
                ++i;
                if (!ReadOptionalNumber(p, i, multiplier)) return false;
                sink.EndLevelAsUnit(multiplier);
                break;
            case ClassBrace: {
                int close = 0, element = 0;
                if (!ValidIsotope(p, i, close, element)) return false;
                int pos = i + 1;
                const double mass = ReadIsotopeMass(text, pos, element, Sink::IsotopeVariant);
                i = close + 1;
                if (!ReadOptionalNumber(p, i, multiplier)) return false;
                sink.AddElement(element, mass, multiplier);
                break;
            }
            default:
                return false;
            }
        }
        sink.EndComponentIf(CharClass[p[i]] >= ClassSeparator, coefficient);
    }
}

class TWeightSink {
public:
    static constexpr TIsotopeVariant IsotopeVariant = TIsotopeVariant::Weight;
    double Total() const { return total_; }
    void StartComponent() { component_ = 0; }
    void AddElement(int, double unit, double multiplier) {
        component_ = component_ + unit * multiplier;
    }
    void BeginLevel() {
        saved_[depth_++] = {total_, component_};
        total_ = 0;
    }
    void EndLevelAsUnit(double multiplier) {
        const double unit = total_;
        --depth_;
        total_ = saved_[depth_].Total;
        component_ = saved_[depth_].Component + unit * multiplier;
    }
    // Where a component ends is unpredictable: choose the new total without a branch.
    void EndComponentIf(bool ends, double coefficient) {
        if (ends) total_ = total_ + coefficient * component_;
    }

private:
    struct TSaved {
        double Total, Component;
    };
    TSaved saved_[3 * 127];
    int depth_ = 0;
    double total_ = 0, component_ = 0;
};

class TCountSink {
public:
    static constexpr TIsotopeVariant IsotopeVariant = TIsotopeVariant::Count;
    TCountSink() : level_(&CountLevelAt(0)) { level_->All.Clear(); }
    const TSparseCounts& All() const { return CountLevelAt(0).All; }
    void StartComponent() { level_->Component.Clear(); }
    void AddElement(int e, double mass, double multiplier) {
        TSparseCounts& component = level_->Component;
        component.Touch(e);
        component.Mass[e] = component.Mass[e] + multiplier * mass;
        component.Count[e] = component.Count[e] + 1 * multiplier;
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

} // namespace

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
