// A small RTF reader for tests, written apart from the writer: it reads what a word processor
// would take from the text (font and colour tables, character formatting, paragraphs with their
// alignment and tab stops) without knowing how the writer lays its bytes out.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <cctype>

struct TRtfRun {
    QString Text;
    QString Font; // empty: none named, the reader's own
    int HalfPoints = 24;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    QColor Colour;    // invalid: automatic
    QColor Highlight; // invalid: none
    int Shift = 0;    // -1 \sub, 0 normal, 1 \super
};

struct TRtfTab {
    int Twips = 0;
    char Kind = 'l'; // l, r, c, d (decimal)
    bool operator==(const TRtfTab& o) const { return Twips == o.Twips && Kind == o.Kind; }
};

struct TRtfParagraph {
    char Align = 'l'; // l, c, r, j
    QList<TRtfTab> Tabs;
    QList<TRtfRun> Runs;
    TRtfRun Mark; // the paragraph mark's look (no text): it sets an empty paragraph's height
    QString Text() const {
        QString text;
        for (const TRtfRun& run : Runs) text += run.Text;
        return text;
    }
};

struct TRtfDocument {
    bool Ok = true;
    QString Error;
    QStringList Fonts;
    int DefaultFont = -1;            // \deff; -1: none, runs without \f name no font
    QList<QColor> Colours;           // the colour table; the automatic colour is invalid
    int DefaultTab = 0;              // twips; 0: not given
    QList<TRtfParagraph> Paragraphs; // the text after the last \par is the last paragraph
    QString Text() const {           // paragraphs joined with "\n"
        QStringList lines;
        for (const TRtfParagraph& p : Paragraphs) lines << p.Text();
        return lines.join(u'\n');
    }
};

namespace RtfReading {

struct TCharState {
    int Font = -1; // -1: the document's default font (\deff), if any
    int HalfPoints = 24;
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    int Colour = 0, Highlight = 0, Shift = 0;
    enum class TDestination { Text, FontTable, ColourTable, Skip } Destination = TDestination::Text;
    int SkipAfterUnicode = 1;
};

class TReader {
public:
    explicit TReader(const QByteArray& rtf) : rtf_(rtf) {}

    TRtfDocument Read() {
        // Checked before any step, so input that is not RTF fails at once and comes back with no
        // fonts, colours or paragraphs.
        if (!rtf_.startsWith("{\\rtf1")) return Fail("no {\\rtf1 at the start");
        while (at_ < rtf_.size() && doc_.Ok) Step();
        // A non-empty stack means some group was opened and never closed.
        if (doc_.Ok && !stack_.isEmpty()) Fail("unbalanced braces");
        if (doc_.Ok && !closed_) Fail("the document's group never closes");
        // The text after the last \par has no \par of its own, so it is added here. For example,
        // "{\rtf1 a\par}" yields two paragraphs, "a" and an empty one whose Mark was set at the
        // closing brace.
        doc_.Paragraphs << paragraph_;
        return doc_;
    }

private:
    TRtfDocument Fail(const QString& why) {
        doc_.Ok = false;
        doc_.Error = why;
        return doc_;
    }

    // Takes one byte and routes it. A brace saves or restores the formatting, a backslash starts a
    // control word, a line end is dropped, and any other byte becomes a character of the current
    // destination.
    void Step() {
        const char c = rtf_[at_++];
        // Once the outer group has closed, only line ends may follow.
        if (closed_ && c != '\n' && c != '\r') {
            Fail("text after the document's group");
            return;
        }
        if (c == '{') {
            // Opening a group saves the current state. Whatever the group changes acts on state_
            // and is undone at its '}'.
            stack_.push_back(state_);
        } else if (c == '}') {
            // A font entry can end at its closing brace without a ';'. The name gathered so far is
            // stored before the state that said FontTable is popped.
            if (state_.Destination == TCharState::TDestination::FontTable && !entry_.isEmpty())
                EndFontEntry();
            if (stack_.isEmpty()) {
                Fail("a closing brace too many");
                return;
            }
            // With one saved state left, this brace closes the outer group. The formatting in
            // force just before it is therefore the last paragraph's mark.
            if (stack_.size() == 1) paragraph_.Mark = Look(); // the last paragraph ends here
            state_ = stack_.takeLast();
            if (stack_.isEmpty()) closed_ = true;
        } else if (c == '\\') {
            ControlWord();
        } else if (c == '\n' || c == '\r') {
            // line ends carry no text in RTF
        } else {
            Char(QChar(static_cast<uchar>(c)));
        }
    }

    void ControlWord() {
        if (at_ >= rtf_.size()) {
            Fail("a backslash at the end");
            return;
        }
        // A non-letter after the backslash is a control symbol of one character, handled here
        // before any word is read.
        const char c = rtf_[at_];
        if (c == '\\' || c == '{' || c == '}') {
            ++at_;
            Char(QChar(c));
            return;
        }
        if (c == '~') {
            ++at_;
            Char(QChar::Nbsp);
            return;
        }
        // \* marks an optional destination. Everything to the end of the enclosing group is
        // dropped, because the state popped at its '}' restores the old destination.
        if (c == '*') {
            ++at_;
            state_.Destination = TCharState::TDestination::Skip;
            return;
        }
        if (c == '\'') {
            // \'hh is the quote and two hex digits, so at_ moves past all three.
            const QByteArray hex = rtf_.mid(at_ + 1, 2);
            at_ += 3;
            bool ok = false;
            const int byte = hex.toInt(&ok, 16);
            if (!ok) Fail("bad \\' escape");
            Char(QChar(byte)); // Latin-1 is close enough for tests
            return;
        }
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++at_; // another control symbol
            return;
        }
        // The word is its letters, then an optional '-' and digits, then at most one space as
        // delimiter. For example, "\fs20 x" gives word fs and number 20, and the text resumes at
        // x.
        QByteArray word;
        while (at_ < rtf_.size() && std::isalpha(static_cast<unsigned char>(rtf_[at_])))
            word += rtf_[at_++];
        QByteArray number;
        if (at_ < rtf_.size() && rtf_[at_] == '-') number += rtf_[at_++];
        while (at_ < rtf_.size() && std::isdigit(static_cast<unsigned char>(rtf_[at_])))
            number += rtf_[at_++];
        if (at_ < rtf_.size() && rtf_[at_] == ' ') ++at_; // the delimiter belongs to the word
        // A lone '-' with no digits counts as no number, so the word gets its default of 1 and
        // hasNumber is false.
        const bool hasNumber = !number.isEmpty() && number != "-";
        Word(word, hasNumber ? number.toInt() : 1, hasNumber);
    }

    void Word(const QByteArray& w, int n, bool hasNumber) {
        using D = TCharState::TDestination;
        if (w == "u")
            Unicode(n); // in font names too
        else if (w == "uc")
            state_.SkipAfterUnicode = n;
        else if (w == "fonttbl")
            state_.Destination = D::FontTable;
        else if (w == "colortbl")
            state_.Destination = D::ColourTable;
        else if (w == "stylesheet" || w == "info" || w == "pict")
            state_.Destination = D::Skip;
        else if (state_.Destination == D::ColourTable)
            ColourWord(w, n);
        else if (state_.Destination == D::FontTable)
            return; // \fN, \fnil, \fcharset...
        else if (state_.Destination == D::Skip)
            return;
        else if (w == "deftab")
            doc_.DefaultTab = n;
        else if (w == "deff")
            doc_.DefaultFont = n;
        else if (w == "par")
            EndParagraph();
        else if (w == "pard") {
            // \pard resets the paragraph's alignment and tab stops, and only those: character
            // formatting stays.
            paragraph_.Align = 'l';
            paragraph_.Tabs.clear();
            pendingTab_ = 'l';
        } else if (w == "ql" || w == "qc" || w == "qr" || w == "qj")
            paragraph_.Align = w[1];
        else if (w == "tqr")
            pendingTab_ = 'r';
        else if (w == "tqc")
            pendingTab_ = 'c';
        else if (w == "tqdec")
            pendingTab_ = 'd';
        else if (w == "tx") {
            // The kind applies to the next \tx only. For example, "\tqr\tx5000\tx7000" gives the
            // stops (5000, 'r') and (7000, 'l').
            paragraph_.Tabs << TRtfTab{n, pendingTab_};
            pendingTab_ = 'l';
        } else if (w == "plain") {
            const D d = state_.Destination;
            const int uc = state_.SkipAfterUnicode;
            state_ = TCharState();
            state_.Destination = d;
            state_.SkipAfterUnicode = uc;
        } else if (w == "f")
            state_.Font = n;
        else if (w == "fs")
            state_.HalfPoints = n;
        else if (w == "b")
            state_.Bold = !hasNumber || n != 0;
        else if (w == "i")
            state_.Italic = !hasNumber || n != 0;
        else if (w == "ul")
            state_.Underline = !hasNumber || n != 0;
        else if (w == "ulnone")
            state_.Underline = false;
        else if (w == "strike")
            state_.StrikeOut = !hasNumber || n != 0;
        else if (w == "cf")
            state_.Colour = n;
        else if (w == "highlight")
            state_.Highlight = n;
        else if (w == "sub")
            state_.Shift = -1;
        else if (w == "super")
            state_.Shift = 1;
        else if (w == "nosupersub")
            state_.Shift = 0;
        else if (w == "tab")
            Char(u'\t');
        else if (w == "line")
            Char(QChar::LineSeparator);
        // anything else formats nothing a test looks at
    }

    // Components gather in colour_ until the ';' seen in Char closes the entry. Words other than
    // the three components leave colourGiven_ as it was.
    void ColourWord(const QByteArray& w, int n) {
        if (w == "red")
            colour_.setRed(n);
        else if (w == "green")
            colour_.setGreen(n);
        else if (w == "blue")
            colour_.setBlue(n);
        else
            return;
        colourGiven_ = true;
    }

    void Unicode(int n) {
        Char(QChar(static_cast<char16_t>(n < 0 ? n + 65536 : n)));
        // the replacement characters for readers without Unicode; a \'hh escape is one of them
        for (int i = 0; i < state_.SkipAfterUnicode && at_ < rtf_.size(); ++i) {
            // A \'hh escape is four bytes and counts as one fallback character.
            if (rtf_.mid(at_, 2) == "\\'") {
                at_ += 4;
                continue;
            }
            // A control word or a brace ends the fallback early, so the next Step reads it
            // normally.
            if (rtf_[at_] == '\\' || rtf_[at_] == '{' || rtf_[at_] == '}') break;
            ++at_;
        }
    }

    void Char(QChar c) {
        using D = TCharState::TDestination;
        switch (state_.Destination) {
        case D::FontTable:
            if (c == u';')
                EndFontEntry();
            else
                entry_ += c;
            return;
        case D::ColourTable:
            // For example, "{\colortbl;\red255\green0\blue0;}" gives an invalid colour at index 0,
            // then red at index 1. colour_ goes back to black so that a component left out of the
            // next entry reads as 0.
            if (c == u';') {
                // An entry without components is the automatic colour.
                doc_.Colours << (colourGiven_ ? colour_ : QColor());
                colour_ = QColor(0, 0, 0);
                colourGiven_ = false;
            }
            return;
        case D::Skip:
            return;
        case D::Text:
            break;
        }
        const TRtfRun look = Look();
        // A character joins the last run only when every formatting field matches. Otherwise it
        // starts a new run, so neighbouring runs always differ somewhere.
        if (!paragraph_.Runs.isEmpty() && SameLook(paragraph_.Runs.back(), look))
            paragraph_.Runs.back().Text += c;
        else {
            TRtfRun run = look;
            run.Text = c;
            paragraph_.Runs << run;
        }
    }

    void EndFontEntry() {
        doc_.Fonts << entry_.trimmed();
        entry_.clear();
    }

    // The mark takes the formatting in force at the \par. The runs are cleared, but the paragraph
    // fields carry on into the next paragraph.
    void EndParagraph() {
        paragraph_.Mark = Look();
        doc_.Paragraphs << paragraph_;
        paragraph_.Runs.clear(); // alignment and tab stops go on until \pard
    }

    TRtfRun Look() const {
        TRtfRun run;
        // A font index of -1 falls back to \deff. QList::value gives an empty string for any index
        // outside the table, including -1 when there is no \deff.
        run.Font = doc_.Fonts.value(state_.Font >= 0 ? state_.Font : doc_.DefaultFont);
        run.HalfPoints = state_.HalfPoints;
        run.Bold = state_.Bold;
        run.Italic = state_.Italic;
        run.Underline = state_.Underline;
        run.StrikeOut = state_.StrikeOut;
        // An index past the end of the table gives an invalid QColor, which is the automatic
        // colour. Index 0 is the table's first entry, which is invalid when that entry has no
        // components.
        run.Colour = doc_.Colours.value(state_.Colour);
        // Unlike Colour, a Highlight of 0 means no highlight at all, not the table's first entry.
        run.Highlight = state_.Highlight ? doc_.Colours.value(state_.Highlight) : QColor();
        run.Shift = state_.Shift;
        return run;
    }

    // Compares every field except Text.
    static bool SameLook(const TRtfRun& a, const TRtfRun& b) {
        return a.Font == b.Font && a.HalfPoints == b.HalfPoints && a.Bold == b.Bold &&
               a.Italic == b.Italic && a.Underline == b.Underline && a.StrikeOut == b.StrikeOut &&
               a.Colour == b.Colour && a.Highlight == b.Highlight && a.Shift == b.Shift;
    }

    QByteArray rtf_;
    // The index of the next byte to read; Read's loop ends when it reaches the size.
    qsizetype at_ = 0;
    TRtfDocument doc_;
    TCharState state_;
    // One saved state per open group. Its size tells how deep the reader is, and 1 means inside
    // the outer group only.
    QList<TCharState> stack_;
    bool closed_ = false;
    // The font name being gathered. It lives outside TCharState, so it survives the inner braces
    // of a font entry.
    QString entry_;
    QColor colour_{0, 0, 0};
    bool colourGiven_ = false;
    // The kind for the next \tx. \tx and \pard put it back to 'l'.
    char pendingTab_ = 'l';
    TRtfParagraph paragraph_;
};

} // namespace RtfReading

// One reader per call, since a TReader keeps its position and results after Read.
inline TRtfDocument ReadRtf(const QByteArray& rtf) {
    return RtfReading::TReader(rtf).Read();
}
