#include "HtmlWriter.h"

#include "StyledText.h"

namespace {

bool IsGenericFamily(const QString& family) {
    return family == u"serif" || family == u"sans-serif" || family == u"monospace" ||
           family == u"cursive" || family == u"fantasy";
}

// Generic families stay bare (quoted, "monospace" would name a font of that name).
QString CssFamilies(const QStringList& families) {
    QStringList parts;
    for (const QString& family : families) {
        if (IsGenericFamily(family)) {
            parts << family;
            continue;
        }
        QString name = family;
        name.remove(u'\'').remove(u'"').remove(u';');
        if (!name.isEmpty()) parts << u'\'' + name + u'\'';
    }
    return parts.join(u',');
}

QString CssStyle(const TRunStyle& style) {
    QStringList css;
    const QString families = CssFamilies(style.Families);
    if (!families.isEmpty()) css << QStringLiteral("font-family:") + families;
    if (style.PointSize > 0)
        css << QStringLiteral("font-size:%1pt").arg(style.PointSize, 0, 'g', 4);
    if (style.Bold) css << QStringLiteral("font-weight:bold");
    if (style.Italic) css << QStringLiteral("font-style:italic");
    if (style.Underline || style.StrikeOut) {
        QStringList lines;
        if (style.Underline) lines << QStringLiteral("underline");
        if (style.StrikeOut) lines << QStringLiteral("line-through");
        css << QStringLiteral("text-decoration:") + lines.join(u' ');
    }
    if (style.Colour.isValid()) css << QStringLiteral("color:") + style.Colour.name();
    if (style.Background.isValid())
        css << QStringLiteral("background-color:") + style.Background.name();
    return css.join(u';');
}

// "&#N;", written digit by digit: texts in Chinese are mostly references.
void AppendReference(QString& out, uint code) {
    char buffer[16];
    char* const end = buffer + sizeof buffer;
    char* p = end;
    *--p = ';';
    do {
        *--p = static_cast<char>('0' + code % 10);
        code /= 10;
    } while (code != 0);
    *--p = '#';
    *--p = '&';
    out += QLatin1String(p, end - p);
}

// The characters that would end or start markup; false for any other.
bool AppendMarkupEscape(QString& out, char16_t u) {
    switch (u) {
    case u'&':
        out += QLatin1String("&amp;");
        return true;
    case u'<':
        out += QLatin1String("&lt;");
        return true;
    case u'>':
        out += QLatin1String("&gt;");
        return true;
    case u'"':
        out += QLatin1String("&quot;");
        return true;
    default:
        return false;
    }
}

// Attribute values: markup characters escaped, everything beyond ASCII as a reference.
void AppendAttribute(QString& out, const QString& value) {
    for (const QChar c : value) {
        if (AppendMarkupEscape(out, c.unicode())) continue;
        if (c.unicode() < 0x80)
            out += c;
        else
            AppendReference(out, c.unicode());
    }
}

// Text: markup escaped, runs of spaces kept (a word processor would collapse them) by writing
// every space that starts a paragraph or line or follows another space as a no-break space.
void AppendText(QString& out, const QString& text, bool& afterSpace) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u == u' ') {
            out += afterSpace ? QLatin1String("&nbsp;") : QLatin1String(" ");
            afterSpace = true;
            continue;
        }
        if (u == QChar::LineSeparator) {
            out += QLatin1String("<br>");
            afterSpace = true;
            continue;
        }
        afterSpace = false;
        if (AppendMarkupEscape(out, u)) continue;
        if (u == QChar::Nbsp)
            out += QLatin1String("&nbsp;");
        else if (u < 0x80)
            out += c;
        else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            AppendReference(out, QChar::surrogateToUcs4(c, text[++i]));
        else if (c.isSurrogate())
            AppendReference(out, QChar::ReplacementCharacter); // half a pair is no character
        else
            AppendReference(out, u);
    }
}

QLatin1String AlignName(TStyledParagraph::TAlign align) {
    switch (align) {
    case TStyledParagraph::TAlign::Center:
        return QLatin1String("center");
    case TStyledParagraph::TAlign::Right:
        return QLatin1String("right");
    case TStyledParagraph::TAlign::Justify:
        return QLatin1String("justify");
    case TStyledParagraph::TAlign::Left:
        break;
    }
    return QLatin1String();
}

} // namespace

THtmlPageWriter::THtmlPageWriter(bool severalParagraphs) : shared_(severalParagraphs) {}

QString THtmlPageWriter::Open() const {
    QString out = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n"
                                 "<!--StartFragment-->");
    // Several paragraphs share the white-space rule through one enclosing block instead of each
    // repeating it: in a long text of short lines that is a fifth of the page. (It is inherited,
    // by Qt's reader too; a single paragraph carries it itself.)
    if (shared_) out += QLatin1String("<div style=\"white-space:pre-wrap\">");
    return out;
}

QString THtmlPageWriter::Paragraphs(const TStyledText& text) {
    std::vector<QString> css;
    css.reserve(text.Styles.size());
    for (const TRunStyle& style : text.Styles) {
        QString attribute;
        AppendAttribute(attribute, CssStyle(style));
        css.push_back(attribute);
    }

    QString out;
    for (const TStyledParagraph& paragraph : text.Paragraphs) {
        // A line break between paragraphs only: after the last, Qt's reader (a paste into a
        // Qt program) would take it for a trailing space.
        if (!first_) out += u'\n';
        first_ = false;
        const QLatin1String align = AlignName(paragraph.Align);
        // Qt's reader knows justified paragraphs only by the attribute, browsers by either.
        if (!align.isEmpty())
            out += QLatin1String("<p align=\"") + align + u'"';
        else
            out += QLatin1String("<p");
        out += QLatin1String(" style=\"margin:0");
        if (!shared_) out += QLatin1String(";white-space:pre-wrap");
        if (!align.isEmpty()) out += QLatin1String(";text-align:") + align;
        // An empty paragraph holds a <br>, or browsers give it no height; Qt's own reader is
        // told that the <br> is no text of its own.
        if (paragraph.Runs.empty()) out += QLatin1String(";-qt-paragraph-type:empty");
        out += QLatin1String("\">");
        bool afterSpace = true;
        for (const TStyledRun& run : paragraph.Runs) {
            const TRunStyle::TPosition position = text.Styles[run.Style].Position;
            // A run with nothing to say about its look is bare text: it takes the reader's.
            const bool span = !css[run.Style].isEmpty();
            if (span)
                out += QLatin1String("<span style=\"") + css[run.Style] + QLatin1String("\">");
            if (position == TRunStyle::TPosition::Sub) out += QLatin1String("<sub>");
            if (position == TRunStyle::TPosition::Super) out += QLatin1String("<sup>");
            AppendText(out, run.Text, afterSpace);
            if (position == TRunStyle::TPosition::Sub) out += QLatin1String("</sub>");
            if (position == TRunStyle::TPosition::Super) out += QLatin1String("</sup>");
            if (span) out += QLatin1String("</span>");
        }
        if (paragraph.Runs.empty()) out += QLatin1String("<br>");
        out += QLatin1String("</p>");
    }
    return out;
}

QString THtmlPageWriter::Close() const {
    QString out;
    if (shared_) out += QLatin1String("</div>");
    out += QLatin1String("<!--EndFragment-->\n</body></html>\n");
    return out;
}

QString WriteHtml(const TStyledText& text) {
    THtmlPageWriter page(text.Paragraphs.size() > 1);
    return page.Open() + page.Paragraphs(text) + page.Close();
}
