#include "RichTextBox.h"

#include "HtmlWriter.h"
#include "RichTextMime.h"

#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace {
constexpr int ParagraphsLaidOutOnResize = 2000; // their records take under a megabyte
} // namespace

TRichTextBox::TRichTextBox(QWidget* parent) : TPasteSafePlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QTextDocument* TRichTextBox::NewDocument(QObject* parent) {
    auto* doc = new QTextDocument(parent);
    doc->setDocumentLayout(new QPlainTextDocumentLayout(doc));
    return doc;
}

// Qt lays a text out again whenever the box's width changes, and for that gives every paragraph
// a layout record of about 300 bytes that it keeps for good. Lines that never wrap do not depend
// on the width, so a long text keeps its layout and only the scroll bars follow the new size.
void TRichTextBox::resizeEvent(QResizeEvent* event) {
    if (lineWrapMode() == NoWrap && document()->blockCount() > ParagraphsLaidOutOnResize) {
        QResizeEvent sameWidth(event->size(),
                               QSize(event->size().width(), event->oldSize().height()));
        TPasteSafePlainTextEdit::resizeEvent(&sameWidth);
        return;
    }
    TPasteSafePlainTextEdit::resizeEvent(event);
}

void TRichTextBox::PutCaretAtEnd() {
    moveCursor(QTextCursor::End);
}

namespace {
// HTML when it holds text (its formats kept), else plain text.
void InsertAt(QTextCursor& cursor, const QMimeData& data, const QTextDocument* doc) {
    if (data.hasHtml() && !data.html().isEmpty())
        cursor.insertFragment(QTextDocumentFragment::fromHtml(data.html(), doc));
    else if (data.hasText())
        cursor.insertText(data.text());
}
} // namespace

bool TRichTextBox::InsertClipboardData(const QMimeData* source) {
    // One copy, read once: the clipboard may change or lose its owner while a long text goes in.
    const std::unique_ptr<QMimeData> data = CopyPastableData(source);
    if (!HoldsText(data.get())) return false;
    // An insertion is laid out at once, which takes about half a second for 1 MB; a document
    // whose page size changes is laid out again in the background, a piece per event round.
    // So the page is zeroed (no layout at all) for the insertion and then given back.
    QTextDocument* doc = document();
    const QSizeF page = doc->pageSize();
    doc->setPageSize(QSizeF(0, 0));
    QTextCursor cursor = textCursor(); // a copy: the box's own caret does not scroll
    InsertAt(cursor, *data, doc);
    doc->setPageSize(page);
    return true;
}

QMimeData* TRichTextBox::ClipboardData(const QTextDocument& document, int from, int to) {
    return BuildRichTextMime(document, from, to, TUnsetFont::Reader);
}

QMimeData* TRichTextBox::ClipboardData(const QTextDocument& document) {
    return BuildRichTextMime(document, TUnsetFont::Reader);
}

QString TRichTextBox::ClipboardHtml(const QTextDocument& document) {
    return WriteHtml(ReadStyledText(document, TUnsetFont::Reader));
}

QMimeData* TRichTextBox::ClipboardData(std::shared_ptr<const QTextDocument> document) {
    return BuildRichTextMimeOnRequest(std::move(document), TUnsetFont::Reader);
}

// An empty (not null) answer: a null one would make the document read the file itself.
QVariant TRichTextBox::loadResource(int, const QUrl&) {
    return QVariant(QByteArray());
}

bool TRichTextBox::canInsertFromMimeData(const QMimeData* source) const {
    return source && (source->hasHtml() || source->hasText());
}

// Ctrl+V, Shift+Insert, middle click, the context menu and drops, with a copy that holds something
// pastable: the caret follows the inserted text, as in any editor.
void TRichTextBox::InsertPastedData(const QMimeData& data) {
    if (!HoldsText(&data)) return;
    QTextCursor cursor = textCursor();
    InsertAt(cursor, data, document());
    setTextCursor(cursor);
}

QMimeData* TRichTextBox::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    return ClipboardData(*document(), cursor.selectionStart(), cursor.selectionEnd());
}
