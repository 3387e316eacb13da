#pragma once
// A part of a rich-text document read out as paragraphs of styled runs, with every style resolved
// against the document's default font. The HTML and RTF writers both write from this.

#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

class QTextDocument;

struct RunStyle {
    enum class Position { Normal, Sub, Super };
    QStringList families; // first choice first; never empty
    double pointSize = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color;      // invalid: the reader's default colour
    QColor background; // invalid: none
    Position position = Position::Normal;
    bool operator==(const RunStyle& o) const;
    bool operator!=(const RunStyle& o) const { return !(*this == o); }
};

struct StyledRun {
    int style;    // index into StyledText::styles
    QString text; // may hold U+2028 (line break), U+00A0 and tabs; no paragraph breaks
};

struct StyledParagraph {
    enum class Align { Left, Center, Right, Justify };
    Align align = Align::Left;
    std::vector<StyledRun> runs;
};

struct StyledText {
    std::vector<RunStyle> styles;
    std::vector<StyledParagraph> paragraphs;
    QString plainText() const; // paragraphs joined with "\n", line breaks as "\n"
};

// Reads [from, to) of the document. A paragraph break inside the range starts a new paragraph;
// the document's final paragraph mark is never part of any range, so it is never written.
StyledText ReadStyledText(const QTextDocument& doc, int from, int to);
StyledText ReadStyledText(const QTextDocument& doc); // the whole document
