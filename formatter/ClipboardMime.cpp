/*
 * Reads a document range once into a StyledText and writes it as plain text, HTML and RTF, storing
 * the RTF under each of rtfTypes.
 */
#include "ClipboardMime.h"

#include "HtmlWriter.h"
#include "RtfWriter.h"
#include "StyledText.h"

#include <QMimeData>
#include <QTextDocument>

QStringList ClipboardMime::rtfTypes() {
    QStringList types{QStringLiteral("text/rtf"), QStringLiteral("text/richtext"),
                      QStringLiteral("application/rtf")};
#ifdef Q_OS_WIN
    types << QStringLiteral("application/x-qt-windows-mime;value=\"Rich Text Format\"");
#endif
    return types;
}

QMimeData* ClipboardMime::fromDocument(const QTextDocument& doc, int from, int to) {
    const StyledText text = ReadStyledText(doc, from, to);
    auto* mime = new QMimeData;
    mime->setText(text.plainText());
    mime->setHtml(WriteHtml(text));
    const QByteArray rtf = WriteRtf(text);
    for (const QString& type : rtfTypes()) mime->setData(type, rtf);
    return mime;
}

QMimeData* ClipboardMime::fromDocument(const QTextDocument& doc) {
    // characterCount includes the final paragraph mark, so subtracting one ends the range before
    // it.
    return fromDocument(doc, 0, doc.characterCount() - 1);
}
