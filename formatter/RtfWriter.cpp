/*
 * Turns a StyledText into RTF bytes. WriteRtf first builds each style's control words; doing so
 * fills a Tables object with fonts and colours in the order they are first met. Only after that is
 * the header written from those tables, so the header has to come after every style has been
 * converted. Each paragraph then writes its runs as brace groups of those controls followed by the
 * escaped text.
 */
#include "RtfWriter.h"

#include "StyledText.h"

#include <QColor>
#include <cmath>

namespace {

// RTF is 7-bit: everything else as a signed 16-bit \u value with '?' for readers without Unicode.
void AppendEscaped(QByteArray& out, const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\':
            out += "\\\\";
            break;
        case u'{':
            out += "\\{";
            break;
        case u'}':
            out += "\\}";
            break;
        case u'\t':
            out += "\\tab ";
            break;
        case 0x2028:
            out += "\\line ";
            break;
        case 0x00A0:
            out += "\\~";
            break;
        default:
            // Printable ASCII goes out as it is. Other characters below 0x20 (CR, LF and the rest)
            // have no case of their own and are dropped.
            if (u >= 0x20 && u < 0x80) {
                out += static_cast<char>(u);
            } else if (u >= 0x80) {
                out += "\\u";
                out += QByteArray::number(static_cast<int>(static_cast<qint16>(u)));
                out += '?';
            }
            break;
        }
    }
}

class Tables {
public:
    // A family's index in the font table is the order in which it was first used. So the first
    // style's font becomes \f0, the font that \deff0 in the header names.
    int font(const QString& family) {
        int i = static_cast<int>(fonts_.indexOf(family));
        if (i < 0) {
            i = static_cast<int>(fonts_.size());
            fonts_ << family;
        }
        return i;
    }
    // Returns the table position plus one, because \colortbl starts with an empty entry (the ';'
    // right after it) that stands for 0. So the first colour met is 1.
    int color(const QColor& color) { // 0 is the reader's automatic colour
        if (!color.isValid()) return 0;
        const QRgb rgb = color.rgb();
        int i = static_cast<int>(colors_.indexOf(rgb));
        if (i < 0) {
            i = static_cast<int>(colors_.size());
            colors_ << rgb;
        }
        return i + 1;
    }
    QByteArray header() const {
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < fonts_.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil ";
            QString name = fonts_[i];
            // A ';' ends a font table entry, so it cannot stay inside a name.
            name.remove(u';');
            AppendEscaped(out, name);
            out += ";}";
        }
        out += "}\n{\\colortbl;";
        for (QRgb rgb : colors_) {
            out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" +
                   QByteArray::number(qGreen(rgb)) + "\\blue" + QByteArray::number(qBlue(rgb)) +
                   ';';
        }
        out += "}\n";
        return out;
    }

private:
    QStringList fonts_;
    QList<QRgb> colors_;
};

// If every family is a generic one, the first of them is kept.
QByteArray RunControls(const RunStyle& style, Tables& tables) {
    // Word processors choose the font for the text from the font table; generic CSS names
    // mean nothing there, so the first real family goes in.
    QString family = style.families.value(0);
    for (const QString& f : style.families) {
        if (f != u"monospace" && f != u"serif" && f != u"sans-serif") {
            family = f;
            break;
        }
    }
    // \fs counts half points: 10.5 pt gives lround(21.0) = 21, and 12 pt gives 24.
    QByteArray out = "\\f" + QByteArray::number(tables.font(family)) + "\\fs" +
                     QByteArray::number(static_cast<int>(std::lround(style.pointSize * 2)));
    if (style.bold) out += "\\b";
    if (style.italic) out += "\\i";
    if (style.underline) out += "\\ul";
    if (style.strikeOut) out += "\\strike";
    // \cf is written for every run; a run without a colour gets \cf0.
    out += "\\cf" + QByteArray::number(tables.color(style.color));
    if (style.background.isValid())
        out += "\\highlight" + QByteArray::number(tables.color(style.background));
    if (style.position == RunStyle::Position::Sub) out += "\\sub";
    if (style.position == RunStyle::Position::Super) out += "\\super";
    return out;
}

const char* AlignControl(StyledParagraph::Align align) {
    switch (align) {
    case StyledParagraph::Align::Center:
        return "\\qc";
    case StyledParagraph::Align::Right:
        return "\\qr";
    case StyledParagraph::Align::Justify:
        return "\\qj";
    case StyledParagraph::Align::Left:
        break;
    }
    // Left, and any value the switch does not list, give \ql.
    return "\\ql";
}

} // namespace

QByteArray WriteRtf(const StyledText& text) {
    Tables tables;
    std::vector<QByteArray> controls;
    controls.reserve(text.styles.size());
    for (const RunStyle& style : text.styles) controls.push_back(RunControls(style, tables));
    // Without styles there are no runs, but \deff0 still needs a font 0 in the table.
    if (text.styles.empty()) tables.font(QStringLiteral("Courier New"));

    QByteArray body;
    for (std::size_t i = 0; i < text.paragraphs.size(); ++i) {
        const StyledParagraph& paragraph = text.paragraphs[i];
        if (i > 0) body += "\\par\n"; // between paragraphs only: no final paragraph mark
        // \pard\plain puts paragraph and character formatting back to the reader's defaults at the
        // start of each paragraph.
        body += "\\pard\\plain";
        body += AlignControl(paragraph.align);
        body += ' ';
        for (const StyledRun& run : paragraph.runs) {
            // run.style indexes text.styles, and controls was built in the same order, so it picks
            // that style's prebuilt controls. The group's braces limit them to this run.
            body += '{' + controls[run.style] + ' ';
            AppendEscaped(body, run.text);
            body += '}';
        }
    }
    // Tables is complete only now, after every run's controls have been built.
    return tables.header() + body + "}\n";
}
