#include "RichTextBox.h"

#include "RichTextMime.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextLayout>

TRichTextBox::TRichTextBox(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(true);
    setLineWrapMode(QTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    caretWait_.setInterval(20);
    connect(&caretWait_, &QTimer::timeout, this, &TRichTextBox::CaretWaitTick);
}

bool TRichTextBox::LaidOutToEnd() const {
    const QTextLayout* last = document()->lastBlock().layout();
    return last && last->lineCount() > 0;
}

void TRichTextBox::PutCaretAtEnd() {
    caretWait_.stop();
    if (LaidOutToEnd()) {
        moveCursor(QTextCursor::End);
        return;
    }
    caretWaitDocument_ = document();
    caretWaitPosition_ = textCursor().position();
    caretWaitAnchor_ = textCursor().anchor();
    caretWait_.start();
}

void TRichTextBox::CaretWaitTick() {
    const QTextCursor caret = textCursor();
    if (document() != caretWaitDocument_ || caret.position() != caretWaitPosition_ ||
        caret.anchor() != caretWaitAnchor_) {
        caretWait_.stop(); // another text, or the user placed the caret
    } else if (LaidOutToEnd()) {
        caretWait_.stop();
        moveCursor(QTextCursor::End);
    }
}

namespace {
// HTML when offered (its formats kept), else plain text.
void InsertAt(QTextCursor& cursor, const QMimeData* source, const QTextDocument* doc) {
    if (!source) return;
    if (source->hasHtml())
        cursor.insertFragment(QTextDocumentFragment::fromHtml(source->html(), doc));
    else if (source->hasText())
        cursor.insertText(source->text());
}
} // namespace

void TRichTextBox::InsertClipboardData(const QMimeData* source) {
    // An insertion is laid out at once, which takes about half a second for 1 MB; a document
    // whose page size changes is laid out again in the background, a piece per event round.
    // So the page is zeroed (no layout at all) for the insertion and then given back.
    QTextDocument* doc = document();
    const QSizeF page = doc->pageSize();
    doc->setPageSize(QSizeF(0, 0));
    QTextCursor cursor = textCursor(); // a copy: the box's own caret does not scroll
    InsertAt(cursor, source, doc);
    doc->setPageSize(page);
}

// An empty (not null) answer: a null one would make the document read the file itself.
QVariant TRichTextBox::loadResource(int, const QUrl&) {
    return QVariant(QByteArray());
}

bool TRichTextBox::canInsertFromMimeData(const QMimeData* source) const {
    return source && (source->hasHtml() || source->hasText());
}

// Ctrl+V and drops: the caret follows the inserted text, as in any editor.
void TRichTextBox::insertFromMimeData(const QMimeData* source) {
    QTextCursor cursor = textCursor();
    InsertAt(cursor, source, document());
    setTextCursor(cursor);
}

QMimeData* TRichTextBox::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    return BuildRichTextMime(*document(), cursor.selectionStart(), cursor.selectionEnd());
}
