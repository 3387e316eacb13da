// The clipboard form of a rich text document. Word processors read different formats and some
// drop styled spans, so subscripts travel as real <sub>/<sup> tags and as RTF \sub/\super.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextDocument>

class QMimeData;

// An HTML page with one paragraph per block: bare <sub>/<sup> tags inside a span that carries
// font, size and colour inline; non-ASCII as character references.
QString DocumentToHtml(const QTextDocument& document);

// RTF with font and colour tables, \sub, \super and \nosupersub; "\", "{" and "}" escaped and
// non-ASCII written as \uN? (N negative above 32767, as RTF requires).
QByteArray DocumentToRtf(const QTextDocument& document);

// text/plain, text/html and the RTF under "text/rtf", "text/richtext" and "application/rtf".
// The caller owns the result (QClipboard::setMimeData takes it).
QMimeData* BuildRichTextMime(const QTextDocument& document);
