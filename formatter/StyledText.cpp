/*
 * Reads a range of a QTextDocument into StyledText. Each block becomes a paragraph, and each
 * fragment's character format is resolved once against the document's default font into a
 * RunStyle. Formats that resolve to equal styles share one index in the styles table. Neighbouring
 * text with the same style index merges into one run, and picture placeholders and control
 * characters are dropped along the way. plainText rebuilds plain text from the runs.
 */
#include "StyledText.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>

bool RunStyle::operator==(const RunStyle& o) const {
    return families == o.families && pointSize == o.pointSize && bold == o.bold &&
           italic == o.italic && underline == o.underline && strikeOut == o.strikeOut &&
           color == o.color && background == o.background && position == o.position;
}

namespace {

// A 16 px font gives 16 × 0.75 = 12 pt.
constexpr double kPointsPerPixel = 72.0 / 96.0; // word processors take CSS pixels at 96 dpi

bool Ignored(QChar c) {
    // object replacement (pictures) and control characters other than tab and line break
    const char16_t u = c.unicode();
    // Tab and U+2028 (line break) are kept.
    return u == 0xFFFC || (u < 0x20 && u != u'\t');
}

RunStyle ResolveStyle(const QTextCharFormat& format, const QFont& defaultFont) {
    // resolve fills what the format leaves unset from the default font, so a run without a family
    // of its own takes the document's family.
    const QFont font = format.font().resolve(defaultFont);
    RunStyle style;
    style.families = font.families();
    // This keeps families non-empty, as RunStyle requires.
    if (style.families.isEmpty()) style.families = QStringList{font.family()};
    // A point size wins over a pixel size. With neither set, the 12 pt default of RunStyle stays.
    if (font.pointSizeF() > 0)
        style.pointSize = font.pointSizeF();
    else if (font.pixelSize() > 0)
        style.pointSize = font.pixelSize() * kPointsPerPixel;
    // DemiBold and anything heavier count as bold.
    style.bold = font.weight() >= QFont::DemiBold;
    style.italic = font.italic();
    style.underline = font.underline();
    style.strikeOut = font.strikeOut();
    // Only an explicitly set brush with a style gives a colour. Otherwise the colour stays
    // invalid, which means the default.
    if (format.hasProperty(QTextFormat::ForegroundBrush) &&
        format.foreground().style() != Qt::NoBrush)
        style.color = format.foreground().color();
    if (format.hasProperty(QTextFormat::BackgroundBrush) &&
        format.background().style() != Qt::NoBrush)
        style.background = format.background().color();
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignSubScript:
        style.position = RunStyle::Position::Sub;
        break;
    case QTextCharFormat::AlignSuperScript:
        style.position = RunStyle::Position::Super;
        break;
    default:
        break;
    }
    return style;
}

StyledParagraph::Align ParagraphAlign(const QTextBlock& block) {
    const Qt::Alignment a = block.blockFormat().alignment();
    if (a & Qt::AlignHCenter) return StyledParagraph::Align::Center;
    if (a & Qt::AlignJustify) return StyledParagraph::Align::Justify;
    if (a & (Qt::AlignRight | Qt::AlignTrailing)) return StyledParagraph::Align::Right;
    // Anything else, including no horizontal flag at all, is Left.
    return StyledParagraph::Align::Left;
}

class StyleTable {
public:
    StyleTable(std::vector<RunStyle>& styles, const QFont& defaultFont)
        : styles_(styles), defaultFont_(defaultFont) {}
    // Formats are shared by index within a document, so each is resolved once.
    int indexOf(int formatIndex, const QTextCharFormat& format) {
        // The cache is keyed by the document's format index, so a format is resolved only on its
        // first fragment.
        auto cached = byFormat_.constFind(formatIndex);
        if (cached != byFormat_.constEnd()) return *cached;
        const RunStyle style = ResolveStyle(format, defaultFont_);
        int index = -1;
        // Linear search: formats that differ only in properties RunStyle does not keep end up
        // sharing one index.
        for (int i = 0; i < static_cast<int>(styles_.size()); ++i) {
            if (styles_[i] == style) {
                index = i;
                break;
            }
        }
        if (index < 0) {
            index = static_cast<int>(styles_.size());
            styles_.push_back(style);
        }
        byFormat_.insert(formatIndex, index);
        return index;
    }

private:
    std::vector<RunStyle>& styles_;
    QFont defaultFont_;
    QHash<int, int> byFormat_;
};

void Append(StyledParagraph& paragraph, int style, const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (QChar c : text)
        if (!Ignored(c)) clean.append(c);
    // A fragment made only of ignored characters adds no run.
    if (clean.isEmpty()) return;
    // Merging is by style index, so two fragments with equal resolved styles become one run.
    if (!paragraph.runs.empty() && paragraph.runs.back().style == style)
        paragraph.runs.back().text += clean;
    else
        paragraph.runs.push_back({style, clean});
}

} // namespace

QString StyledText::plainText() const {
    QString out;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) out += u'\n';
        for (const StyledRun& run : paragraphs[i].runs) out += run.text;
    }
    // Turns line breaks and non-breaking spaces into a plain newline and space.
    out.replace(QChar(0x2028), u'\n');
    out.replace(QChar(0x00A0), u' ');
    return out;
}

StyledText ReadStyledText(const QTextDocument& doc, int from, int to) {
    StyledText out;
    StyleTable table(out.styles, doc.defaultFont());
    // A block is read while its start is at or before `to`. So a range that ends just after a
    // paragraph break still yields the next block, as an empty paragraph, and the break is
    // written.
    for (QTextBlock block = doc.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        StyledParagraph paragraph;
        paragraph.align = ParagraphAlign(block);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Clips the fragment to the range: a fragment at 10 with length 8 and the range [12,
            // 15) give mid(2, 3).
            const int start = std::max(fragment.position(), from);
            const int end = std::min(fragment.position() + fragment.length(), to);
            if (start >= end) continue;
            const int style = table.indexOf(fragment.charFormatIndex(), fragment.charFormat());
            Append(paragraph, style, fragment.text().mid(start - fragment.position(), end - start));
        }
        out.paragraphs.push_back(std::move(paragraph));
    }
    return out;
}

StyledText ReadStyledText(const QTextDocument& doc) {
    // characterCount counts the final paragraph mark, so subtracting one leaves it out.
    return ReadStyledText(doc, 0, doc.characterCount() - 1);
}
