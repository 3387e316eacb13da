#include "FormulaInput.h"

#include "FormulaBox.h"
#include "chemlib.h"

#include <algorithm>

namespace {

// A keystroke must never wait for an exhaustive search: at most this many candidates, and a
// bound on the passes for texts whose readings all fail late.
constexpr size_t MaxCandidates = 1000;
constexpr long MaxSearchPasses = 200000;
// Both bounds shrink for long formulas. Each candidate is as long as the formula, and so is the
// work of a search pass (it may rewrite the formula from the letter it changes on): a
// 200,000-character formula would hold the window for a second and fill the list with 400 MB.
// Up to 100 characters the bounds above hold as they are.
constexpr size_t MaxCandidateCharacters = 2000000;
constexpr long MaxSearchCharacters = 20000000;

} // namespace

void RenderFormulaInput(TFormulaBox& box, const QTextCharFormat& templ) {
    const bool hadFocus = box.hasFocus();
    box.Render(templ);
    if (hadFocus) box.setFocus();
}

TCaseCandidates SearchCaseCandidates(const std::string& expanded, const QString& suffix) {
    TCaseCandidates found;
    std::string best;
    const size_t length = std::max<size_t>(expanded.size(), 1);
    const size_t limit = std::clamp<size_t>(MaxCandidateCharacters / length, 1, MaxCandidates);
    const long passes =
        std::clamp<long>(MaxSearchCharacters / static_cast<long>(length), 1, MaxSearchPasses);
    chem::CorrectLetterCase(
        [&](const std::string& candidate) {
            found.items << QString::fromStdString(chem::CollapseShortNames(candidate)) + suffix;
            return static_cast<size_t>(found.items.size()) < limit;
        },
        expanded, best, passes);
    if (!best.empty())
        found.best = static_cast<int>(
            found.items.indexOf(QString::fromStdString(chem::CollapseShortNames(best)) + suffix));
    return found;
}
