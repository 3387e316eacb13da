/*
 * Formats a formula held in a QTextDocument in place: line breaks are joined into "+", the whole
 * text takes the template, and each number found by SplitFormulaRuns is merged with its role's
 * format. Everything runs inside one edit block, so the document records a single undo step. The
 * run positions come from the first block's text after joining, and they match document positions
 * because joining leaves one block that starts at position 0.
 */
#include "FormulaRichText.h"

#include "FormulaRuns.h"

#include <QBrush>
#include <QColor>
#include <QTextBlock>
#include <QTextCursor>

#include <limits>

namespace {

bool IsLineBreak(QChar c) {
    const char16_t u = c.unicode();
    return u == QChar::ParagraphSeparator || u == QChar::LineSeparator || u == u'\n' || u == u'\r';
}

// Replaces line breaks (CR LF counts as one) by "+", last first so earlier positions stay valid.
void JoinLines(QTextDocument& document, QTextCursor& cursor) {
    const QString raw = document.toRawText(); // positions here are document positions
    int i = static_cast<int>(raw.size());
    while (i > 0) {
        --i;
        // Walking from the end means each replacement only shifts text after it, so the raw
        // positions still to be visited stay valid.
        if (!IsLineBreak(raw[i])) continue;
        int start = i;
        // A CR just before another break is folded into one "+": for "A\r\nB", i reaches the LF at
        // 2, start becomes 1, and characters [1, 3) become "+", giving "A+B".
        if (i > 0 && raw[i - 1] == u'\r' && raw[i] != u'\r') start = i - 1;
        cursor.setPosition(start);
        cursor.setPosition(i + 1, QTextCursor::KeepAnchor);
        cursor.insertText(QStringLiteral("+"));
        // Resuming at start skips the CR already replaced; on the next pass the loop moves on to
        // the character before it.
        i = start;
    }
}

} // namespace

QTextCharFormat FormulaRoleFormat(TRunRole role) {
    QTextCharFormat format;
    switch (role) {
    case TRunRole::Count:
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        break;
    case TRunRole::IsotopeMass:
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        break;
    case TRunRole::Coefficient:
        format.setVerticalAlignment(QTextCharFormat::AlignNormal);
        break;
    // An empty format merges as a no-op, so plain runs keep the font and alignment the template
    // gave them.
    case TRunRole::Plain: // keeps the template
        return format;
    }
    format.setForeground(RoleColour(role));
    return format;
}

QTextCharFormat MakeRenderTemplate(const QFont& font) {
    QTextCharFormat format;
    format.setFont(font);
    format.setVerticalAlignment(QTextCharFormat::AlignNormal);
    return format;
}

void FormatFormulaRichText(QTextDocument& document, const QTextCharFormat& templ) {
    // An upper bound of INT_MAX puts every number inside the range.
    FormatFormulaRichTextRange(document, templ, 0, std::numeric_limits<int>::max());
}

void FormatFormulaRichTextRange(QTextDocument& document, const QTextCharFormat& templ, int from,
                                int to) {
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    JoinLines(document, cursor);

    // The template is applied to the whole text first, which clears role formats left over from an
    // earlier call, so a digit that is no longer a number (or has changed role) loses its old
    // format.
    cursor.select(QTextCursor::Document);
    cursor.setCharFormat(templ);
    cursor.setBlockCharFormat(templ); // text typed into an empty box starts plain

    const QString text = document.firstBlock().text();
    const QTextCharFormat count = FormulaRoleFormat(TRunRole::Count);
    const QTextCharFormat isotope = FormulaRoleFormat(TRunRole::IsotopeMass);
    const QTextCharFormat coefficient = FormulaRoleFormat(TRunRole::Coefficient);
    for (const TFormulaRun& run : SplitFormulaRuns(text)) {
        // A run is skipped when it ends at or before from; runs come in text order, so the first
        // one that starts at or after to ends the loop. With from 5 and to 10, a count at [3, 6)
        // is still formatted because it reaches into the range.
        if (run.Role == TRunRole::Plain || run.Start + run.Length <= from) continue;
        if (run.Start >= to) break;
        cursor.setPosition(run.Start);
        cursor.setPosition(run.Start + run.Length, QTextCursor::KeepAnchor);
        // Merging keeps the template's font and adds only the role's alignment and colour.
        cursor.mergeCharFormat(run.Role == TRunRole::Count         ? count
                               : run.Role == TRunRole::IsotopeMass ? isotope
                                                                   : coefficient);
    }
    cursor.endEditBlock();
}
