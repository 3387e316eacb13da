/*
 * Creates the formula and result boxes in the formula font. Rendering through
 * FormatFormulaRichText happens with the box's signals blocked, so it never counts as an edit.
 * RenderFormulaKeepingCaret saves the caret, selection and focus before rendering and restores
 * them afterwards.
 */
#include "FormulaBox.h"

#include "FormulaFonts.h"
#include "FormulaRichText.h"

#include <algorithm>

#include <QFontMetrics>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTextEdit>

QTextEdit* MakeFormulaBox(QWidget* parent, bool readOnly, int pixelSize) {
    auto* box = new QTextEdit(parent);
    box->setFont(FormulaFont(pixelSize));
    box->setReadOnly(readOnly);
    box->setAcceptRichText(false);
    box->setLineWrapMode(QTextEdit::NoWrap);
    box->setWordWrapMode(QTextOption::NoWrap);
    box->setTabChangesFocus(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->document()->setDocumentMargin(2);
    // The height is one line of the chosen font plus a fixed allowance for frame and margins,
    // since both scroll bars are off.
    box->setFixedHeight(QFontMetrics(box->font()).height() + 14);
    return box;
}

QLineEdit* MakeResultBox(QWidget* parent, int pixelSize) {
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFont(FormulaFont(pixelSize));
    return box;
}

void SetRenderedFormula(QTextEdit& box, const QString& text, const QTextCharFormat& templ) {
    const QSignalBlocker blocker(&box);
    box.setPlainText(text);
    FormatFormulaRichText(*box.document(), templ);
}

void RenderFormulaKeepingCaret(QTextEdit& box, const QTextCharFormat& templ) {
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
    // Resets the typing format, so the next character does not take on a rendered subscript or
    // colour.
    box.setCurrentCharFormat(templ);
    box.ensureCursorVisible();
    if (hadFocus) box.setFocus();
}
