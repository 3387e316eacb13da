#include "isotope_reader.h"

#include "readers.h"

namespace chem {

namespace {

// What one tally entry counts: all atoms of an element, its plain atoms, or one designation.
enum TKind { KindTotal, KindNatural, KindDesignated };

struct TEntry {
    TKind Kind;
    int Element;
    bool HasMassNumber;
    double MassNumber;
    double Count;
    bool SameKey(const TEntry& o) const {
        return Kind == o.Kind && Element == o.Element && HasMassNumber == o.HasMassNumber &&
               MassNumber == o.MassNumber;
    }
};

// Counts by key. Every key's count follows the same additions and products, in the same order, as
// the evaluator's slot for that element, so the totals equal CountElements' to the last bit.
struct TTally {
    std::vector<TEntry> Entries;

    double& Slot(const TEntry& key) {
        for (TEntry& e : Entries)
            if (e.SameKey(key)) return e.Count;
        Entries.push_back(key);
        Entries.back().Count = 0;
        return Entries.back().Count;
    }
    // One unit: multiplier atoms, counted under the element's total and under its own key.
    void AddUnit(const TEntry& key, double multiplier) {
        double& total = Slot({KindTotal, key.Element, false, 0, 0});
        total = total + 1 * multiplier;
        double& own = Slot(key);
        own = own + 1 * multiplier;
    }
    void AddScaled(const TTally& other, double factor) {
        for (const TEntry& e : other.Entries) {
            double& slot = Slot(e);
            slot = slot + e.Count * factor;
        }
    }
};

class TReader {
public:
    explicit TReader(std::string_view text) : t_(text) {}

    bool Level(int begin, int end, TTally& all) {
        all.Entries.clear();
        if (begin >= end) return true;
        TTally component;
        double coefficient = 1;
        int i = begin;
        for (;;) {
            if (i == begin || SeparatorAt(i, end)) {
                while (SeparatorAt(i, end)) ++i;
                component.Entries.clear();
                if (!Number(i, end, coefficient)) return false;
            }
            if (!SeparatorAt(i, end)) {
                if (i < end && !Unit(i, end, component)) return false;
                if (i >= end || SeparatorAt(i, end)) all.AddScaled(component, coefficient);
            }
            if (i >= end) return true;
        }
    }

private:
    bool SeparatorAt(int i, int end) const { return i < end && IsSeparator(t_[i]); }

    // A number at i (1 when there is none), with i moved past it.
    bool Number(int& i, int end, double& value) const {
        int j = i;
        while (j < end && IsNumberChar(t_[j])) ++j;
        if (j == i) {
            value = 1;
            return true;
        }
        const bool ok = ConvertNumber(t_.substr(i, j - i), value);
        i = j;
        return ok;
    }

    // An element symbol at i, with i moved past it; 0 when none reads.
    int Symbol(int& i, int end) const {
        if (i >= end || !IsCapital(t_[i])) return 0;
        const char capital = t_[i++];
        char small = 0;
        if (i < end && IsSmall(t_[i])) small = t_[i++];
        return LookupSymbol(capital, small);
    }

    // One unit and its multiplier, added to component.
    bool Unit(int& i, int end, TTally& component) {
        const char c = t_[i];
        if (c == '(' || c == '[' || c == '<') {
            const int close = MatchBracket(t_.substr(0, end), i + 1) - 1;
            if (close <= i) return false;
            TTally inner;
            if (!Level(i + 1, close, inner)) return false;
            i = close + 1;
            double multiplier = 1;
            if (!Number(i, end, multiplier)) return false;
            component.AddScaled(inner, multiplier);
            return true;
        }
        TEntry key{KindNatural, 0, false, 0, 0};
        if (c == '{') {
            int close = i + 1;
            while (close < end && t_[close] != '}') ++close;
            if (close >= end) return false;
            int j = i + 1;
            key.Kind = KindDesignated;
            if (j < close && IsNumberChar(t_[j])) {
                key.HasMassNumber = true;
                if (!Number(j, close, key.MassNumber)) return false;
            }
            key.Element = Symbol(j, close);
            if (key.Element == 0 || j != close) return false; // braces hold one designation only
            i = close + 1;
        } else {
            key.Element = Symbol(i, end);
            if (key.Element == 0) return false;
        }
        double multiplier = 1;
        if (!Number(i, end, multiplier)) return false;
        component.AddUnit(key, multiplier);
        return true;
    }

    std::string_view t_;
};

} // namespace

bool ReadIsotopicComposition(std::string_view text, TIsotopicComposition& composition) {
    composition = TIsotopicComposition{};
    if (!IsBalancedFormula(text)) return false;
    TTally all;
    if (!TReader(text).Level(0, static_cast<int>(text.size()), all)) return false;
    for (const TEntry& e : all.Entries) {
        switch (e.Kind) {
        case KindTotal:
            composition.Totals[e.Element] = e.Count;
            break;
        case KindNatural:
            composition.Natural[e.Element] = e.Count;
            break;
        case KindDesignated:
            composition.Designated.push_back({e.Element, e.HasMassNumber, e.MassNumber, e.Count});
            break;
        }
    }
    return true;
}

} // namespace chem
