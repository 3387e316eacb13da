/*
 * Decides whether a copied text is a formula worth a balloon. The text is trimmed and brought into
 * the notation, then rejected if it has no A–Z capital or has angle brackets. Otherwise it is
 * weighed by a fast path, with the full reader as the fallback.
 */
#include "ClipboardFormula.h"

#include "chemlib.h"
#include "fast_paths.h"

namespace {

bool IsTrimmed(QChar c) {
    // Only the ASCII space and Cc characters are trimmed. Tab and newline are Cc, so they go too,
    // while a no-break space (category Zs) stays.
    return c == u' ' || c.category() == QChar::Other_Control;
}

bool HasCapitalLetter(const QString& text) {
    for (const QChar c : text)
        if (c >= u'A' && c <= u'Z') return true;
    return false;
}

} // namespace

QString TrimClipboardText(const QString& text) {
    qsizetype first = 0, last = text.size();
    while (first < last && IsTrimmed(text[first])) ++first;
    while (last > first && IsTrimmed(text[last - 1])) --last;
    return text.mid(first, last - first);
}

std::optional<TClipboardFormula> QualifyClipboardText(const QString& text, bool clipOn) {
    if (!clipOn) return std::nullopt;
    // Formulas reach the clipboard from web pages and input methods as H₂O, ＮａＣｌ or
    // CuSO4·5H2O; a text already in the notation comes back unchanged.
    const std::string raw = chem::NormalizeFormula(TrimClipboardText(text).toStdString()).Text;
    const QString formula = QString::fromStdString(raw);
    if (!HasCapitalLetter(formula)) return std::nullopt;
    if (chem::HasAngleBrackets(raw)) return std::nullopt;
    const std::string expanded = chem::ExpandShortNames(raw);
    double weight = 0;
    // When the fast path declines, ReadFormula decides. Any nonzero code rejects the text, and a
    // text that reads has its charge applied by ChargedWeight.
    if (!chem::fast::TryCalcFormulaWeight(expanded, weight)) {
        const chem::TFormulaReading reading = chem::ReadFormula(raw);
        if (reading.Code != 0) return std::nullopt;
        weight = chem::ChargedWeight(chem::CalcFormulaWeight(reading.Expanded), reading.Charge);
    }
    return TClipboardFormula{formula, weight};
}
