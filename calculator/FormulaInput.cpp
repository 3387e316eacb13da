#include "FormulaInput.h"

#include "FormulaRichText.h"
#include "chemlib.h"

#include <QSignalBlocker>
#include <QTextEdit>

#include <algorithm>

namespace {

// At most this many candidates, and a bound on the passes for texts whose readings all fail late.
constexpr size_t MaxCandidates = 1000;
constexpr long MaxSearchPasses = 200000;

} // namespace

void RenderFormulaInput(QTextEdit& box, const QTextCharFormat& templ) {
    const QTextCursor before = box.textCursor();
    const int anchor = before.anchor(), position = before.position();
    const bool hadFocus = box.hasFocus();
    {
        // The rendering rewrites formats (and line breaks): not a change of the text.
        const QSignalBlocker blocker(&box);
        FormatFormulaRichText(*box.document(), templ);
    }
    // Line breaks become "+" one for one, so the old positions still hold.
    const int length = box.document()->characterCount() - 1;
    QTextCursor cursor(box.document());
    cursor.setPosition(std::min(anchor, length));
    cursor.setPosition(std::min(position, length), QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
    box.setCurrentCharFormat(templ);
    box.ensureCursorVisible();
    if (hadFocus) box.setFocus();
}

TCaseCandidates SearchCaseCandidates(const std::string& expanded) {
    TCaseCandidates found;
    std::string best;
    chem::CorrectLetterCase(
        [&](const std::string& candidate) {
            found.items << QString::fromStdString(chem::CollapseShortNames(candidate));
            return static_cast<size_t>(found.items.size()) < MaxCandidates;
        },
        expanded, best, MaxSearchPasses);
    if (!best.empty())
        found.best = static_cast<int>(
            found.items.indexOf(QString::fromStdString(chem::CollapseShortNames(best))));
    return found;
}
