/*
 * Builds the clipboard's QMimeData for styled text: either every form written at once, or a
 * TRichTextOnRequest that writes a form only when a reader asks for it in retrieveData. That lazy
 * path writes HTML and RTF a thousand paragraphs at a time through ReadStyledTextInPieces and
 * collects them with AppendToLongBuffer, so a long document is never held whole as runs.
 */
#include "RichTextMime.h"

#include "FreedMemory.h"
#include "HtmlWriter.h"
#include "LongBuffer.h"
#include "RtfWriter.h"
#include "StyledText.h"

#include <QMimeData>
#include <QTextDocument>

namespace {

const QString PlainType = QStringLiteral("text/plain");
const QString HtmlType = QStringLiteral("text/html");
// Above 65536 characters, freed memory is handed back after a form is written.
constexpr int LongTextChars = 64 * 1024;

constexpr int ParagraphsPerPiece = 1000;

// The page as UTF-8, written a piece at a time: the runs of a long text and its page as UTF-16
// never exist whole. (The page is ASCII, so its bytes read the same in any encoding.)
QByteArray HtmlInPieces(const QTextDocument& document, TUnsetFont unset) {
    // The page for one paragraph differs from that for several, so the writer is told up front.
    THtmlPageWriter page(document.blockCount() > 1);
    QByteArray out = page.Open().toUtf8();
    ReadStyledTextInPieces(document, unset, ParagraphsPerPiece, [&](const TStyledText& piece) {
        AppendToLongBuffer(out, page.Paragraphs(piece).toUtf8());
    });
    AppendToLongBuffer(out, page.Close().toUtf8());
    return out;
}

QByteArray RtfInPieces(const QTextDocument& document, TUnsetFont unset) {
    // The empty range [0, 0) gives just the document-wide defaults the header needs; controls for
    // every style are made before any piece, and each run's Style indexes them.
    TRtfDocumentWriter writer(ReadStyledText(document, 0, 0, unset), ReadStyles(document, unset));
    ReadStyledTextInPieces(document, unset, ParagraphsPerPiece,
                           [&](const TStyledText& piece) { writer.Paragraphs(piece); });
    return writer.Finish();
}

class TRichTextOnRequest : public QMimeData {
public:
    TRichTextOnRequest(std::shared_ptr<const QTextDocument> document, TUnsetFont unset)
        : document_(std::move(document)), unset_(unset) {}

    QStringList formats() const override {
        // The offer is fixed, so hasFormat and formats always agree, whatever has been written so
        // far.
        return QStringList{PlainType, HtmlType} + RichTextRtfTypes();
    }
    bool hasFormat(const QString& format) const override { return formats().contains(format); }

protected:
    QVariant retrieveData(const QString& format, QMetaType) const override {
        // Nothing is kept here: each request writes its form again from the shared document.
        QVariant written;
        if (format == PlainType)
            written = ReadPlainText(*document_);
        else if (format == HtmlType)
            written = HtmlInPieces(*document_, unset_);
        else if (RichTextRtfTypes().contains(format))
            written = RtfInPieces(*document_, unset_);
        // The runs read for a long text's form, and the form itself once it has been sent, would
        // stay resident otherwise.
        if (document_->characterCount() > LongTextChars) ReturnFreedMemorySoon();
        return written;
    }

private:
    std::shared_ptr<const QTextDocument> document_;
    TUnsetFont unset_;
};

} // namespace

QStringList RichTextRtfTypes() {
    QStringList types{QStringLiteral("text/rtf"), QStringLiteral("text/richtext"),
                      QStringLiteral("application/rtf")};
#ifdef Q_OS_WIN
    // Qt's name for the native Windows clipboard format of RTF.
    types << QStringLiteral("application/x-qt-windows-mime;value=\"Rich Text Format\"");
#endif
    return types;
}

QMimeData* BuildRichTextMime(const TStyledText& text) {
    auto* mime = new QMimeData;
    mime->setText(text.PlainText());
    mime->setHtml(WriteHtml(text));
    const QByteArray rtf = WriteRtf(text);
    // The same bytes go under each type.
    for (const QString& type : RichTextRtfTypes()) mime->setData(type, rtf);
    return mime;
}

QMimeData* BuildRichTextMime(const QTextDocument& document, int from, int to, TUnsetFont unset) {
    return BuildRichTextMime(ReadStyledText(document, from, to, unset));
}

QMimeData* BuildRichTextMime(const QTextDocument& document, TUnsetFont unset) {
    return BuildRichTextMime(ReadStyledText(document, unset));
}

QMimeData* BuildRichTextMimeOnRequest(std::shared_ptr<const QTextDocument> document,
                                      TUnsetFont unset) {
    return new TRichTextOnRequest(std::move(document), unset);
}
