/*
 * Reads a QTextDocument block by block into paragraphs of spans, one span for each non-empty text
 * fragment. Each span carries its font resolved against the document's default font, a point size,
 * an explicit colour if one is set, and a vertical shift, so the HTML and RTF writers need nothing
 * else from the document.
 */
#include "RichTextSpans.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCharFormat>

namespace {

// Pixel sizes are taken at the usual 96 pixels per inch.
double PointSizeOf(const QFont& font) {
    // A pixel size takes precedence over a point size: 16 px gives 16 * 72 / 96 = 12 pt. With
    // neither one set, the span gets 12 pt.
    if (font.pixelSize() > 0) return font.pixelSize() * 72.0 / 96.0;
    if (font.pointSizeF() > 0) return font.pointSizeF();
    return 12;
}

TTextSpan SpanOf(const QString& text, const QTextCharFormat& format, const QFont& defaultFont) {
    const QFont font = format.font().resolve(defaultFont);
    TTextSpan span;
    span.Text = text;
    span.Families = font.families();
    if (span.Families.isEmpty()) span.Families = QStringList{font.family()};
    span.PointSize = PointSizeOf(font);
    span.Bold = font.bold();
    span.Italic = font.italic();
    span.Underline = font.underline();
    span.StrikeOut = font.strikeOut();
    const QBrush foreground = format.foreground();
    // Only a brush set on the format itself counts as a colour. Otherwise HasColour stays false,
    // and readers fall back to their default text colour.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && foreground.style() != Qt::NoBrush) {
        span.HasColour = true;
        span.Colour = foreground.color();
    }
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignSubScript:
        span.VerticalShift = -1;
        break;
    case QTextCharFormat::AlignSuperScript:
        span.VerticalShift = 1;
        break;
    default:
        break;
    }
    return span;
}

} // namespace

QVector<TTextParagraph> ReadTextSpans(const QTextDocument& document) {
    QVector<TTextParagraph> paragraphs;
    const QFont defaultFont = document.defaultFont();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        TTextParagraph paragraph;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && !fragment.text().isEmpty())
                paragraph.push_back(SpanOf(fragment.text(), fragment.charFormat(), defaultFont));
        }
        // A block with no text still adds an empty paragraph, so blank lines survive in both
        // writers.
        paragraphs.push_back(paragraph);
    }
    return paragraphs;
}
