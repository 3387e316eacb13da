/*
 * Reads a range of a QTextDocument into the TStyledText model. Each block becomes a paragraph with
 * its alignment and sorted tab stops, and each fragment becomes a run whose character format is
 * resolved into a TRunStyle and numbered through a TStyleTable. The table caches styles by Qt's
 * format index and merges formats that resolve to equal styles, so a style's number depends only
 * on the order in which formats are first met. ReadStyles walks fragments in that same document
 * order. Plain text is read separately, with the same filtering and character substitutions that
 * PlainText applies.
 */
#include "StyledText.h"

#include <QFont>
#include <QHash>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>

#include <algorithm>
#include <limits>

bool TRunStyle::operator==(const TRunStyle& other) const {
    return Families == other.Families && PointSize == other.PointSize && Bold == other.Bold &&
           Italic == other.Italic && Underline == other.Underline && StrikeOut == other.StrikeOut &&
           Colour == other.Colour && Background == other.Background && Position == other.Position;
}

// Qt's 96 pixels per inch against 72 points per inch: 48 px gives 36 pt.
double PixelsToPoints(double pixels) {
    return pixels * 72.0 / 96.0;
}

namespace {

bool Ignored(QChar c) {
    // pictures (object replacement) and control characters other than tab
    const char16_t u = c.unicode();
    // U+2028 line breaks and no-break spaces are above 0x20, so they survive here and are
    // translated only for plain text.
    return u == QChar::ObjectReplacementCharacter || (u < 0x20 && u != u'\t');
}

// The font's size in points, whether it was given in points or in pixels.
double PointSizeOf(const QFont& font, double fallback) {
    // pointSizeF is -1 when the size was set in pixels, so pixels are tried next; the fallback
    // applies when neither is set.
    if (font.pointSizeF() > 0) return font.pointSizeF();
    if (font.pixelSize() > 0) return PixelsToPoints(font.pixelSize());
    return fallback;
}

bool HasOwnFamily(const QTextCharFormat& format) {
    return format.hasProperty(QTextFormat::FontFamilies) ||
           format.hasProperty(QTextFormat::FontFamily);
}

bool HasOwnSize(const QTextCharFormat& format) {
    return format.hasProperty(QTextFormat::FontPointSize) ||
           format.hasProperty(QTextFormat::FontPixelSize);
}

TRunStyle ResolveStyle(const QTextCharFormat& format, const QFont& defaultFont, TUnsetFont unset) {
    const QFont font = format.font().resolve(defaultFont);
    // Document mode names a family and size on every run; Reader mode names them only where the
    // format carries its own, and otherwise leaves Families empty and PointSize at 0.
    const bool named = unset == TUnsetFont::Document;
    TRunStyle style;
    if (named || HasOwnFamily(format)) {
        style.Families = font.families();
        if (style.Families.isEmpty()) style.Families = QStringList{font.family()};
    }
    if (!named && !HasOwnSize(format))
        style.PointSize = 0;
    else
        style.PointSize = PointSizeOf(font, style.PointSize);
    // Weights from DemiBold up count as bold; Medium does not.
    style.Bold = font.weight() >= QFont::DemiBold;
    style.Italic = font.italic();
    style.Underline = font.underline();
    style.StrikeOut = font.strikeOut();
    // Only an explicit brush that paints becomes a colour; anything else keeps the invalid QColor
    // that means the reader's default.
    if (format.hasProperty(QTextFormat::ForegroundBrush) &&
        format.foreground().style() != Qt::NoBrush)
        style.Colour = format.foreground().color();
    if (format.hasProperty(QTextFormat::BackgroundBrush) &&
        format.background().style() != Qt::NoBrush)
        style.Background = format.background().color();
    // Any other vertical alignment (middle, baseline and so on) stays Normal.
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignSubScript:
        style.Position = TRunStyle::TPosition::Sub;
        break;
    case QTextCharFormat::AlignSuperScript:
        style.Position = TRunStyle::TPosition::Super;
        break;
    default:
        break;
    }
    return style;
}

TStyledParagraph::TAlign AlignOf(const QTextBlockFormat& format) {
    const Qt::Alignment a = format.alignment();
    // Checked in this order, so combined flags resolve by precedence: AlignRight|AlignJustify
    // gives Justify.
    if (a & Qt::AlignHCenter) return TStyledParagraph::TAlign::Center;
    if (a & Qt::AlignJustify) return TStyledParagraph::TAlign::Justify;
    if (a & Qt::AlignRight) return TStyledParagraph::TAlign::Right;
    return TStyledParagraph::TAlign::Left;
}

TTabStop::TKind KindOf(QTextOption::TabType type) {
    switch (type) {
    case QTextOption::RightTab:
        return TTabStop::TKind::Right;
    case QTextOption::CenterTab:
        return TTabStop::TKind::Center;
    case QTextOption::DelimiterTab:
        return TTabStop::TKind::Decimal;
    case QTextOption::LeftTab:
        break;
    }
    return TTabStop::TKind::Left;
}

std::vector<TTabStop> TabStopsOf(const QTextBlockFormat& format) {
    std::vector<TTabStop> stops;
    // Without the property the list stays empty, which means default stops only.
    if (!format.hasProperty(QTextFormat::TabPositions)) return stops;
    for (const QTextOption::Tab& tab : format.tabPositions())
        stops.push_back({PixelsToPoints(tab.position), KindOf(tab.type)});
    // The paragraph model requires stops in position order, and the format's list is sorted here
    // to guarantee it.
    std::sort(stops.begin(), stops.end(),
              [](const TTabStop& a, const TTabStop& b) { return a.Position < b.Position; });
    return stops;
}

// Styles shared by index; a document's formats are shared too, so each is resolved once.
class TStyleTable {
public:
    TStyleTable(std::vector<TRunStyle>& styles, const QFont& defaultFont, TUnsetFont unset)
        : styles_(styles), defaultFont_(defaultFont), unset_(unset) {}
    // Two formats that differ only in properties TRunStyle does not carry resolve to equal styles,
    // and std::find makes them share one index.
    int IndexOf(int formatIndex, const QTextCharFormat& format) {
        const auto cached = byFormat_.constFind(formatIndex);
        if (cached != byFormat_.constEnd()) return *cached;
        const TRunStyle style = ResolveStyle(format, defaultFont_, unset_);
        const auto found = std::find(styles_.begin(), styles_.end(), style);
        const int index = static_cast<int>(found - styles_.begin());
        if (found == styles_.end()) styles_.push_back(style);
        byFormat_.insert(formatIndex, index);
        return index;
    }

private:
    // A reference to the caller's vector, which must outlive the table; new styles are appended to
    // it directly.
    std::vector<TRunStyle>& styles_;
    QFont defaultFont_;
    TUnsetFont unset_;
    QHash<int, int> byFormat_;
};

void Append(TStyledParagraph& paragraph, int style, const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text)
        if (!Ignored(c)) clean.append(c);
    if (clean.isEmpty()) return;
    // Adjacent fragments with the same style join into one run: "ab" and "cd" both in style 0 give
    // one run "abcd".
    if (!paragraph.Runs.empty() && paragraph.Runs.back().Style == style)
        paragraph.Runs.back().Text += clean;
    else
        paragraph.Runs.push_back({style, clean});
}

// The interval the document asks for, or 0 when it keeps Qt's built-in one.
double TabIntervalOf(const QTextDocument& document) {
    // Qt's own default spacing is measured once from a fresh document. A document still using it
    // yields 0; one set to 48 px yields 36 pt.
    static const qreal builtIn = QTextDocument().defaultTextOption().tabStopDistance();
    const qreal distance = document.defaultTextOption().tabStopDistance();
    return distance > 0 && !qFuzzyCompare(distance, builtIn) ? PixelsToPoints(distance) : 0;
}

} // namespace

QString TStyledText::PlainText() const {
    QString out;
    for (std::size_t i = 0; i < Paragraphs.size(); ++i) {
        if (i > 0) out += u'\n';
        for (const TStyledRun& run : Paragraphs[i].Runs) out += run.Text;
    }
    // No newline follows the last paragraph.
    out.replace(QChar::LineSeparator, u'\n');
    out.replace(QChar::Nbsp, u' ');
    return out;
}

namespace {

// The document-wide part: default font and tab interval, no paragraphs.
TStyledText Outline(const QTextDocument& document, TUnsetFont unset) {
    TStyledText out;
    const QFont defaultFont = document.defaultFont();
    if (unset == TUnsetFont::Document) {
        out.DefaultFamilies = defaultFont.families();
        if (out.DefaultFamilies.isEmpty()) out.DefaultFamilies = QStringList{defaultFont.family()};
        out.DefaultPointSize = PointSizeOf(defaultFont, out.DefaultPointSize);
    } else {
        // Reader mode leaves DefaultFamilies empty and the size at 0, so nothing document-wide is
        // named.
        out.DefaultPointSize = 0;
    }
    out.TabInterval = TabIntervalOf(document);
    return out;
}

// Reads the paragraphs of [from, to) from `block` on, at most `limit` of them; gives the first
// block not read.
QTextBlock ReadParagraphs(TStyledText& out, TStyleTable& table, QTextBlock block, int from, int to,
                          int limit) {
    // A block that starts exactly at `to` is still read, as an empty paragraph. In "ab\ncd" read
    // over [0, 3), the second block starts at 3, so it gives a second, empty paragraph after the
    // break.
    for (; block.isValid() && block.position() <= to && limit > 0; block = block.next(), --limit) {
        TStyledParagraph paragraph;
        const QTextBlockFormat format = block.blockFormat();
        paragraph.Align = AlignOf(format);
        paragraph.TabStops = TabStopsOf(format);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Each fragment is clipped to [from, to); a fragment outside the range is skipped
            // before its style is resolved.
            const int start = std::max(fragment.position(), from);
            const int end = std::min(fragment.position() + fragment.length(), to);
            if (start >= end) continue;
            const int style = table.IndexOf(fragment.charFormatIndex(), fragment.charFormat());
            Append(paragraph, style, fragment.text().mid(start - fragment.position(), end - start));
        }
        out.Paragraphs.push_back(std::move(paragraph));
    }
    return block;
}

} // namespace

TStyledText ReadStyledText(const QTextDocument& document, int from, int to, TUnsetFont unset) {
    TStyledText out = Outline(document, unset);
    TStyleTable table(out.Styles, document.defaultFont(), unset);
    // The largest int as the limit means every block in the range is read.
    ReadParagraphs(out, table, document.findBlock(from), from, to, std::numeric_limits<int>::max());
    return out;
}

void ReadStyledTextInPieces(const QTextDocument& document, TUnsetFont unset, int paragraphs,
                            const std::function<void(const TStyledText& piece)>& take) {
    TStyledText piece = Outline(document, unset);
    TStyleTable table(piece.Styles, document.defaultFont(), unset);
    // characterCount counts the document's final paragraph mark, and the minus one keeps that mark
    // out.
    const int to = document.characterCount() - 1;
    QTextBlock block = document.begin();
    // Only Paragraphs is cleared between pieces. Styles keeps growing through the table's
    // reference, so a later piece still resolves earlier numbers.
    do {
        piece.Paragraphs.clear();
        // At least one paragraph per piece, so a limit of zero or below still makes progress and
        // the loop ends.
        block = ReadParagraphs(piece, table, block, 0, to, std::max(1, paragraphs));
        take(piece);
    } while (block.isValid() && block.position() <= to);
}

std::vector<TRunStyle> ReadStyles(const QTextDocument& document, TUnsetFont unset) {
    std::vector<TRunStyle> styles;
    TStyleTable table(styles, document.defaultFont(), unset);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().length() > 0)
                table.IndexOf(it.fragment().charFormatIndex(), it.fragment().charFormat());
    return styles;
}

QString ReadPlainText(const QTextDocument& document, int from, int to) {
    QString out;
    // Clamped, because `to` may be less than `from`.
    out.reserve(std::max(0, to - from));
    bool first = true;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        // The newline is added even when a block's clipped part is empty, so the line count
        // matches ReadStyledText's paragraph count.
        if (!first) out += u'\n';
        first = false;
        const int start = std::max(block.position(), from);
        // A block's length includes its separator, and the minus one leaves it out.
        const int end = std::min(block.position() + block.length() - 1, to);
        if (start >= end) continue;
        const QString text = block.text();
        for (qsizetype i = start - block.position(); i < end - block.position(); ++i) {
            const QChar c = text[i];
            if (Ignored(c)) continue;
            if (c == QChar::LineSeparator)
                out += u'\n';
            else if (c == QChar::Nbsp)
                out += u' ';
            else
                out += c;
        }
    }
    return out;
}

QString ReadPlainText(const QTextDocument& document) {
    return ReadPlainText(document, 0, document.characterCount() - 1);
}

TStyledText ReadStyledText(const QTextDocument& document, TUnsetFont unset) {
    return ReadStyledText(document, 0, document.characterCount() - 1, unset);
}
