// A part of a rich-text document read out as paragraphs of styled runs, every style resolved
// against the document's default font. The HTML and RTF writers both write from this model, so
// whatever reaches the clipboard or a file says the same thing in every format.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QTextDocument;

struct TRunStyle {
    enum class TPosition { Normal, Sub, Super };
    QStringList Families;  // first choice first; empty: no font named, the reader's own applies
    double PointSize = 12; // 0: no size named, the reader's own applies
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    QColor Colour;     // invalid: the reader's default text colour
    QColor Background; // invalid: none
    TPosition Position = TPosition::Normal;
    bool operator==(const TRunStyle& other) const;
    bool operator!=(const TRunStyle& other) const { return !(*this == other); }
};

struct TStyledRun {
    int Style;    // index into TStyledText::Styles
    QString Text; // may hold U+2028 (line break), U+00A0 and tabs; never a paragraph break
};

struct TTabStop {
    enum class TKind { Left, Right, Center, Decimal };
    double Position = 0; // points from the paragraph's left edge
    TKind Kind = TKind::Left;
    bool operator==(const TTabStop& other) const {
        return Position == other.Position && Kind == other.Kind;
    }
};

struct TStyledParagraph {
    enum class TAlign { Left, Center, Right, Justify };
    TAlign Align = TAlign::Left;
    std::vector<TTabStop> TabStops; // in position order; empty: the default stops only
    std::vector<TStyledRun> Runs;
};

struct TStyledText {
    std::vector<TRunStyle> Styles;
    std::vector<TStyledParagraph> Paragraphs;
    QStringList DefaultFamilies;  // the document's default font; empty when none is to be named
    double DefaultPointSize = 12; // and its size, for paragraphs without any run; 0: none named
    double TabInterval = 0;       // points between default tab stops; 0: the reader's own default
    // Paragraphs joined with "\n", line breaks as "\n", no-break spaces as spaces.
    QString PlainText() const;
};

// What a run gets whose text carries no font family or size of its own.
enum class TUnsetFont {
    Document, // the document's default font, named: the text looks as it does on screen
    Reader,   // nothing named: the text takes the font of the document it is pasted into
};

// Reads [from, to) of the document. A paragraph break inside the range starts a new paragraph;
// the document's final paragraph mark is never part of any range, so it is never written.
// Pictures and control characters other than tab are left out. The document's tab interval is
// taken when it differs from Qt's own default, which is nobody's choice.
TStyledText ReadStyledText(const QTextDocument& document, int from, int to,
                           TUnsetFont unset = TUnsetFont::Document);
// The whole document.
TStyledText ReadStyledText(const QTextDocument& document, TUnsetFont unset = TUnsetFont::Document);
// The whole document read some paragraphs at a time, each piece handed to `take` and dropped
// before the next is read: the runs of a long text never exist all at once. Each piece's Styles
// holds every style met so far, numbered as ReadStyledText numbers them for the whole document;
// its Paragraphs hold the piece's paragraphs only.
void ReadStyledTextInPieces(const QTextDocument& document, TUnsetFont unset, int paragraphs,
                            const std::function<void(const TStyledText& piece)>& take);
// The styles of the whole document in the order ReadStyledText numbers them, without the text.
std::vector<TRunStyle> ReadStyles(const QTextDocument& document, TUnsetFont unset);

// The text of [from, to) as ReadStyledText(...).PlainText() gives it, without reading the styles.
QString ReadPlainText(const QTextDocument& document, int from, int to);
QString ReadPlainText(const QTextDocument& document); // the whole document

// Qt measures tab stops in pixels at 96 per inch; word processors in points.
double PixelsToPoints(double pixels);
