// Styled text as an HTML page for the clipboard. Lowered and raised runs are bare <sub>/<sup>
// elements inside a span that carries font, size and colours inline: LibreOffice ignores CSS
// vertical-align, and a style on the <sub> element itself even makes it drop the subscript;
// browsers lower <sub> by themselves. A run that names no font, size or colour has no span.
// Everything beyond ASCII is a character reference, so the page reads the same whatever encoding a
// reader assumes.
#pragma once

#include <QString>

struct TStyledText;

QString WriteHtml(const TStyledText& text);

// The same page written a piece at a time (see ReadStyledTextInPieces): Open, then Paragraphs for
// each piece in order, then Close, joined, give what WriteHtml gives for the whole text.
class THtmlPageWriter {
public:
    explicit THtmlPageWriter(bool severalParagraphs); // the whole text has more than one
    QString Open() const;
    QString Paragraphs(const TStyledText& piece);
    QString Close() const;

private:
    bool shared_;
    bool first_ = true;
};
