// Styled text as RTF, for the clipboard and for files: a font table and a colour table, \sub
// and \super for lowered and raised runs, paragraph alignment and tab stops; "\", "{" and "}"
// escaped and every character beyond ASCII written as \uN with '?' for older readers (the
// texts hold backslashes and braces, and may be Chinese). No paragraph mark follows the last
// paragraph, so a paste adds no empty line.
#pragma once

#include <QByteArray>

struct TStyledText;

QByteArray WriteRtf(const TStyledText& text);
