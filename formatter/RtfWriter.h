#pragma once
// A small RTF writer for the clipboard: \sub and \super for lowered and raised runs, a font table
// and a colour table for fonts and colours, "\", "{" and "}" escaped, every character beyond ASCII
// written as \uN? (formulas hold backslashes and braces; the text may be Chinese).

#include <QByteArray>

struct StyledText;

QByteArray WriteRtf(const StyledText& text);
