/*
 * Builds one QMimeData that holds the document as plain text, HTML and RTF, with the same RTF
 * bytes stored under three MIME types.
 */
#include "RichTextMime.h"

#include <QMimeData>

QMimeData* BuildRichTextMime(const QTextDocument& document) {
    auto* mime = new QMimeData;
    mime->setText(document.toPlainText());
    mime->setHtml(DocumentToHtml(document));
    const QByteArray rtf = DocumentToRtf(document);
    for (const char* type : {"text/rtf", "text/richtext", "application/rtf"})
        mime->setData(QString::fromLatin1(type), rtf);
    return mime;
}
