#include "casesearch.h"

#include "readers.h"

#include <climits>
#include <vector>

namespace chem {

namespace {

inline bool IsLetter(char c) {
    return IsCapital(c) || IsSmall(c);
}
inline char ToCapital(char c) {
    return IsSmall(c) ? static_cast<char>(c - 'a' + 'A') : c;
}
inline char ToSmall(char c) {
    return IsCapital(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

// Positions (1-based) whose letter can be the small second letter of a symbol: a letter after a
// letter, outside angle brackets.
std::vector<int> LetterPairPositions(std::string_view text) {
    std::vector<int> pairs;
    int angle = 0;
    for (int i = 1; i <= static_cast<int>(text.size()); ++i) {
        const char c = text[i - 1];
        if (c == '<')
            ++angle;
        else if (c == '>')
            --angle;
        if (i >= 2 && angle == 0 && IsLetter(c) && IsLetter(text[i - 2])) pairs.push_back(i);
    }
    return pairs;
}

int CountDifferencesAt(const std::vector<int>& pairs, std::string_view a, std::string_view b) {
    int differences = 0;
    for (int p : pairs)
        if (p <= static_cast<int>(a.size()) && p <= static_cast<int>(b.size()) &&
            a[p - 1] != b[p - 1])
            ++differences;
    return differences;
}

void RaiseAfter(std::string& w, int pos) {
    for (size_t i = static_cast<size_t>(pos); i < w.size(); ++i) w[i] = ToCapital(w[i]);
}

} // namespace

int CountPairDifferences(std::string_view a, std::string_view b) {
    return CountDifferencesAt(LetterPairPositions(a), a, b);
}

bool CorrectLetterCase(const TCandidateCallback& onCandidate, std::string_view text,
                       std::string& best, long maxPasses) {
    best.clear();
    if (text.empty()) return true;
    int bestDifferences = INT_MAX;
    const std::vector<int> pairs = LetterPairPositions(text);
    const int n = static_cast<int>(text.size());
    std::string w(text);
    RaiseAfter(w, 0);

    // Every change lowers or raises letters from some position on, so the symbol scan can resume
    // just before the first changed letter instead of rescanning the whole text.
    int verifiedUpTo = 0; // positions 1..verifiedUpTo are known to read well
    auto changedFrom = [&](int pos) {
        if (pos - 2 < verifiedUpTo) verifiedUpTo = pos - 2 < 0 ? 0 : pos - 2;
    };

    for (long pass = 0;; ++pass) {
        if (maxPasses >= 0 && pass >= maxPasses) return false;
        int p = FindBadSymbolFrom(w, verifiedUpTo + 1);
        if (p == 0) {
            verifiedUpTo = n;
            const bool goOn = onCandidate(w);
            const int differences = CountDifferencesAt(pairs, w, text);
            if (differences < bestDifferences) {
                bestDifferences = differences;
                best = w;
            }
            if (!goOn) return false;
            p = pairs.empty() ? 0 : pairs.back();
        } else {
            verifiedUpTo = p - 2 < 0 ? 0 : p - 2; // the scan failed at p or at the letter before it
        }

        if (p >= 1 && IsCapital(w[p - 1])) {
            if (p == n) {
                w[p - 1] = ToSmall(w[p - 1]);
                changedFrom(p);
            } else if (IsCapital(w[p])) {
                w[p] = ToSmall(w[p]);
                RaiseAfter(w, p + 1);
                changedFrom(p + 1);
            } else {
                w[p - 1] = ToSmall(w[p - 1]);
                RaiseAfter(w, p);
                changedFrom(p);
            }
            continue;
        }

        // The carry: lower the last capital pair letter before p, start over after it.
        int carry = 0;
        for (auto it = pairs.rbegin(); p >= 1 && it != pairs.rend(); ++it) {
            if (*it < p && IsCapital(w[*it - 1])) {
                carry = *it;
                break;
            }
        }
        if (carry == 0) return true;
        w[carry - 1] = ToSmall(w[carry - 1]);
        RaiseAfter(w, carry);
        changedFrom(carry);
    }
}

} // namespace chem
