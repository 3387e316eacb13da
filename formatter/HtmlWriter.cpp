/*
 * Turns a StyledText into an HTML fragment for the clipboard. Each paragraph becomes a p with no
 * margin and preserved white space, and each run becomes a span. The span's inline CSS is built
 * once per style and looked up by the run's style index, and sub or sup wraps lowered or raised
 * runs. AppendEscaped escapes the text and keeps spaces, carrying its afterSpace flag across the
 * runs of one paragraph. StartFragment and EndFragment comments mark where the fragment begins and
 * ends.
 */
#include "HtmlWriter.h"

#include "StyledText.h"

namespace {

bool IsGenericFamily(const QString& family) {
    return family == u"serif" || family == u"sans-serif" || family == u"monospace" ||
           family == u"cursive" || family == u"fantasy";
}

QString CssFamilies(const QStringList& families) {
    QStringList parts;
    for (const QString& family : families) {
        if (IsGenericFamily(family)) {
            parts << family;
        } else {
            QString quoted = family;
            // Quotes, angle brackets and ampersands are dropped from a named family, because the
            // CSS sits inside a double-quoted style attribute and each name inside single quotes.
            // Generic families stay unquoted, since CSS reads a quoted serif as a font name.
            quoted.remove(u'\'').remove(u'"').remove(u'<').remove(u'>').remove(u'&');
            parts << u'\'' + quoted + u'\'';
        }
    }
    return parts.join(u',');
}

QString CssStyle(const RunStyle& style) {
    // The size keeps up to four significant digits, so 10.5 is written as "10.5" and 12 as "12".
    QString css = QStringLiteral("font-family:") + CssFamilies(style.families) +
                  QStringLiteral(";font-size:") + QString::number(style.pointSize, 'g', 4) +
                  QStringLiteral("pt");
    if (style.bold) css += QStringLiteral(";font-weight:bold");
    if (style.italic) css += QStringLiteral(";font-style:italic");
    if (style.underline || style.strikeOut) {
        css += QStringLiteral(";text-decoration:");
        if (style.underline) css += QStringLiteral("underline");
        if (style.underline && style.strikeOut) css += u' ';
        if (style.strikeOut) css += QStringLiteral("line-through");
    }
    // An invalid colour means none was set, and it is left out of the CSS.
    if (style.color.isValid()) css += QStringLiteral(";color:") + style.color.name();
    if (style.background.isValid())
        css += QStringLiteral(";background-color:") + style.background.name();
    return css;
}

// Escapes markup; keeps runs of spaces (a word processor would collapse them) by writing every
// space that starts a paragraph or follows another space as a no-break space.
void AppendEscaped(QString& out, const QString& text, bool& afterSpace) {
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        case 0x00A0:
            out += QStringLiteral("&nbsp;");
            break;
        case 0x2028:
            out += QStringLiteral("<br>");
            // A line separator counts like a space for the next character, so a space that starts
            // the new line also becomes a no-break space.
            afterSpace = true;
            // continue skips the reset below, so the flag stays set for the next character.
            continue;
        case u' ':
            out += afterSpace ? QStringLiteral("&nbsp;") : QStringLiteral(" ");
            afterSpace = true;
            continue;
        default:
            out += c;
            break;
        }
        afterSpace = false;
    }
}

const char* AlignCss(StyledParagraph::Align align) {
    switch (align) {
    case StyledParagraph::Align::Center:
        return ";text-align:center";
    case StyledParagraph::Align::Right:
        return ";text-align:right";
    case StyledParagraph::Align::Justify:
        return ";text-align:justify";
    case StyledParagraph::Align::Left:
        break;
    }
    return "";
}

} // namespace

QString WriteHtml(const StyledText& text) {
    std::vector<QString> css;
    css.reserve(text.styles.size());
    for (const RunStyle& style : text.styles) css.push_back(CssStyle(style));

    QString out = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n"
                                 "<!--StartFragment-->");
    for (const StyledParagraph& paragraph : text.paragraphs) {
        out += QStringLiteral("<p style=\"margin:0;white-space:pre-wrap") +
               QLatin1String(AlignCss(paragraph.align)) + QStringLiteral("\">");
        // The flag starts true, so leading spaces become no-break spaces: "  x" is written as
        // &nbsp;&nbsp;x, while "a  b" becomes "a &nbsp;b".
        bool afterSpace = true;
        for (const StyledRun& run : paragraph.runs) {
            const RunStyle& style = text.styles[run.style];
            out += QStringLiteral("<span style=\"") + css[run.style] + QStringLiteral("\">");
            if (style.position == RunStyle::Position::Sub)
                out += QStringLiteral("<sub>");
            else if (style.position == RunStyle::Position::Super)
                out += QStringLiteral("<sup>");
            AppendEscaped(out, run.text, afterSpace);
            if (style.position == RunStyle::Position::Sub)
                out += QStringLiteral("</sub>");
            else if (style.position == RunStyle::Position::Super)
                out += QStringLiteral("</sup>");
            out += QStringLiteral("</span>");
        }
        // An empty paragraph gets a br so that it still shows as an empty line instead of
        // collapsing.
        if (paragraph.runs.empty()) out += QStringLiteral("<br>");
        out += QStringLiteral("</p>\n");
    }
    out += QStringLiteral("<!--EndFragment-->\n</body></html>\n");
    return out;
}
