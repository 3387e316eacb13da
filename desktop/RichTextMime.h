// The clipboard form of rich text: one QMimeData with plain text, HTML and RTF, so that every
// kind of program finds a form it reads (word processors take the RTF or the HTML; Qt's own copy
// gives no RTF and writes subscripts as styles that some word processors drop).
#pragma once

#include "StyledText.h"

#include <QStringList>

#include <memory>

class QMimeData;
class QTextDocument;

// The MIME types under which the same RTF is offered; readers differ in which one they ask for.
QStringList RichTextRtfTypes();

// text/plain, text/html and the RTF under every RichTextRtfTypes(). The caller owns the result
// (QClipboard::setMimeData takes it).
QMimeData* BuildRichTextMime(const TStyledText& text);
// [from, to) of the document; `unset` says what text without a font of its own is written with.
QMimeData* BuildRichTextMime(const QTextDocument& document, int from, int to,
                             TUnsetFont unset = TUnsetFont::Document);
// The whole document; its final paragraph mark is left out, so a paste adds no empty line.
QMimeData* BuildRichTextMime(const QTextDocument& document,
                             TUnsetFont unset = TUnsetFont::Document);

// The same forms for the whole document, each written only when a program asks for it: a long
// text's HTML and RTF take several times its memory, and a paste asks for one form. The data
// shares the document, which must not change from now on: its owner only reads or drops it.
QMimeData* BuildRichTextMimeOnRequest(std::shared_ptr<const QTextDocument> document,
                                      TUnsetFont unset = TUnsetFont::Document);
