#pragma once
// The clipboard form of formatted text: one QMimeData with plain text, HTML and RTF, so that
// every kind of program finds a form it reads (word processors take the RTF or the HTML).

#include <QStringList>

class QMimeData;
class QTextDocument;

namespace ClipboardMime {
// The MIME types under which the same RTF is offered; readers differ in which one they ask for.
QStringList rtfTypes();
// Text of [from, to) of the document. The caller owns the result.
QMimeData* fromDocument(const QTextDocument& doc, int from, int to);
// The whole document; its final paragraph mark is left out, so a paste adds no empty line.
QMimeData* fromDocument(const QTextDocument& doc);
} // namespace ClipboardMime
