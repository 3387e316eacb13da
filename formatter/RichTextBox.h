#pragma once
// The rich-text box of the window. Pasting takes HTML when the clipboard holds it, else plain
// text, and nothing when it holds neither (or nobody owns the clipboard); copying gives the same
// HTML/RTF/plain text as "复制到剪贴板", so subscripts survive Ctrl+C too. Pictures referenced
// by pasted HTML are not loaded: Pelbar reads only the clipboard.
//
// The box keeps every character format (fonts, colours, sub- and superscript) but lays out only
// the lines in view, one paragraph after another: a long text laid out whole takes about ten
// times its own memory, and the window shows two of them.

#include "PasteGuard.h"

#include <memory>

class QTextDocument;

class TRichTextBox : public TPasteSafePlainTextEdit {
    Q_OBJECT
public:
    explicit TRichTextBox(QWidget* parent = nullptr);
    // Inserts the data at the caret, replacing the selection, without scrolling to it (which
    // would lay out a long text at once); the caller places the caret afterwards. False, with
    // nothing changed, when the data holds no text.
    bool InsertClipboardData(const QMimeData* source);
    // [from, to) of a document as Pelbar puts it on the clipboard: text that carries no font of
    // its own names none, so it takes the font of the document it is pasted into.
    static QMimeData* ClipboardData(const QTextDocument& document, int from, int to);
    static QMimeData* ClipboardData(const QTextDocument& document); // all but the final mark
    static QString ClipboardHtml(const QTextDocument& document);    // its HTML alone
    // The same for a document that no longer changes, each form written when a program asks for
    // it: the HTML and RTF of a long text take several times its memory.
    static QMimeData* ClipboardData(std::shared_ptr<const QTextDocument> document);
    // Puts the caret at the end of the text (only the lines then in view are laid out).
    void PutCaretAtEnd();
    // A new, empty document laid out as these boxes lay out theirs, for setDocument.
    static QTextDocument* NewDocument(QObject* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void InsertPastedData(const QMimeData& data) override;
    QMimeData* createMimeDataFromSelection() const override;
};
