#include "RichTextMime.h"
#include "RichTextSpans.h"

namespace {

// Text content (inText) or an attribute value; only text keeps runs of spaces and line breaks.
void AppendEscaped(QString& out, const QString& text, bool inText) {
    bool afterSpace = inText; // a paragraph's leading space would be dropped
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        const bool space = u == u' ';
        if (space && afterSpace)
            out += QLatin1String("&nbsp;");
        else if (u == u'&')
            out += QLatin1String("&amp;");
        else if (u == u'<')
            out += QLatin1String("&lt;");
        else if (u == u'>')
            out += QLatin1String("&gt;");
        else if (u == u'"')
            out += QLatin1String("&quot;");
        else if (u == QChar::LineSeparator && inText)
            out += QLatin1String("<br>");
        else if (u == QChar::Nbsp)
            out += QLatin1String("&nbsp;");
        else if (u < 0x20 && u != u'\t')
            ; // control characters have no place in the page
        else if (u < 0x80)
            out += c;
        else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            out += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, text[++i]));
        else if (c.isSurrogate())
            out += QLatin1String("&#65533;"); // half a pair is no character
        else
            out += QStringLiteral("&#%1;").arg(static_cast<unsigned>(u));
        afterSpace = inText && (space || u == QChar::LineSeparator);
    }
}

QString CssFamilies(const QStringList& families) {
    QStringList quoted;
    for (QString family : families) {
        family.remove(QLatin1Char('\'')).remove(QLatin1Char('"')).remove(QLatin1Char(';'));
        if (!family.isEmpty()) quoted << QLatin1Char('\'') + family + QLatin1Char('\'');
    }
    return quoted.join(QLatin1Char(','));
}

QString SpanStyle(const TTextSpan& span) {
    QStringList style;
    const QString families = CssFamilies(span.Families);
    if (!families.isEmpty()) style << QStringLiteral("font-family:") + families;
    style << QStringLiteral("font-size:%1pt").arg(span.PointSize, 0, 'g', 4);
    if (span.Bold) style << QStringLiteral("font-weight:bold");
    if (span.Italic) style << QStringLiteral("font-style:italic");
    if (span.Underline || span.StrikeOut)
        style << QStringLiteral("text-decoration:%1%2")
                     .arg(span.Underline ? QStringLiteral("underline") : QString(),
                          span.StrikeOut ? QStringLiteral(" line-through") : QString());
    if (span.HasColour) style << QStringLiteral("color:") + span.Colour.name();
    return style.join(QLatin1Char(';'));
}

} // namespace

QString DocumentToHtml(const QTextDocument& document) {
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n"
                                  "<!--StartFragment-->");
    for (const TTextParagraph& paragraph : ReadTextSpans(document)) {
        html += QLatin1String("<p style=\"margin:0\">");
        for (const TTextSpan& span : paragraph) {
            // The font and colour sit on an outer span and <sub>/<sup> stay bare: LibreOffice
            // ignores a <sub> that carries a style attribute, and browsers lower <sub> anyway
            // (an inner vertical-align would lower it twice).
            html += QLatin1String("<span style=\"");
            AppendEscaped(html, SpanStyle(span), false);
            html += QLatin1String("\">");
            if (span.VerticalShift < 0) html += QLatin1String("<sub>");
            if (span.VerticalShift > 0) html += QLatin1String("<sup>");
            AppendEscaped(html, span.Text, true);
            if (span.VerticalShift < 0) html += QLatin1String("</sub>");
            if (span.VerticalShift > 0) html += QLatin1String("</sup>");
            html += QLatin1String("</span>");
        }
        html += QLatin1String("</p>");
    }
    html += QLatin1String("<!--EndFragment-->\n</body></html>\n");
    return html;
}
