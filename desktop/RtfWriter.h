// Styled text as RTF, for the clipboard and for files: a font table and a colour table, \sub
// and \super for lowered and raised runs, paragraph alignment and tab stops; "\", "{" and "}"
// escaped and every character beyond ASCII written as \uN with '?' for older readers (the
// texts hold backslashes and braces, and may be Chinese). No paragraph mark follows the last
// paragraph, so a paste adds no empty line.
#pragma once

#include "StyledText.h"

#include <QByteArray>

#include <memory>
#include <vector>

QByteArray WriteRtf(const TStyledText& text);

// The same RTF written a piece at a time (see ReadStyledTextInPieces): made with the document's
// outline (default font, tab interval) and all its styles (ReadStyles), then given every piece in
// order; Finish gives what WriteRtf gives for the whole text.
class TRtfDocumentWriter {
public:
    TRtfDocumentWriter(const TStyledText& outline, const std::vector<TRunStyle>& styles);
    ~TRtfDocumentWriter();
    void Paragraphs(const TStyledText& piece);
    QByteArray Finish();

private:
    struct TState;
    std::unique_ptr<TState> state_;
};
