#include "RichTextMime.h"

#include "HtmlWriter.h"
#include "RtfWriter.h"
#include "StyledText.h"

#include <QMimeData>
#include <QTextDocument>

QStringList RichTextRtfTypes() {
    QStringList types{QStringLiteral("text/rtf"), QStringLiteral("text/richtext"),
                      QStringLiteral("application/rtf")};
#ifdef Q_OS_WIN
    types << QStringLiteral("application/x-qt-windows-mime;value=\"Rich Text Format\"");
#endif
    return types;
}

QMimeData* BuildRichTextMime(const TStyledText& text) {
    auto* mime = new QMimeData;
    mime->setText(text.PlainText());
    mime->setHtml(WriteHtml(text));
    const QByteArray rtf = WriteRtf(text);
    for (const QString& type : RichTextRtfTypes()) mime->setData(type, rtf);
    return mime;
}

QMimeData* BuildRichTextMime(const QTextDocument& document, int from, int to, TUnsetFont unset) {
    return BuildRichTextMime(ReadStyledText(document, from, to, unset));
}

QMimeData* BuildRichTextMime(const QTextDocument& document, TUnsetFont unset) {
    return BuildRichTextMime(ReadStyledText(document, unset));
}
