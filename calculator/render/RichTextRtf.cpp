#include "RichTextMime.h"
#include "RichTextSpans.h"

#include <QHash>
#include <cmath>

namespace {

// Text in RTF: 7-bit characters, the three specials escaped, the rest as \uN with "?" for
// readers that do not know \u (declared by \uc1).
void AppendRtfText(QByteArray& out, const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u == QChar::LineSeparator) {
            out += "\\line ";
        } else if (u == QChar::Nbsp) {
            out += "\\~";
        } else if (u < 0x20) {
            // control characters have no place in the text
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else {
            // RTF takes a signed 16-bit number; each half of a surrogate pair goes on its own.
            const int n = u > 32767 ? static_cast<int>(u) - 65536 : static_cast<int>(u);
            out += "\\u" + QByteArray::number(n) + '?';
        }
    }
}

// Table indices by first-seen order.
template <typename Key> class TRtfTable {
public:
    int IndexOf(const Key& key) {
        const auto it = Index.constFind(key);
        if (it != Index.constEnd()) return *it;
        const int index = static_cast<int>(Keys.size());
        Index.insert(key, index);
        Keys.push_back(key);
        return index;
    }
    const QVector<Key>& Entries() const { return Keys; }

private:
    QHash<Key, int> Index;
    QVector<Key> Keys;
};

QByteArray FontTable(const QVector<QString>& families) {
    QByteArray out = "{\\fonttbl";
    for (int i = 0; i < families.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
        AppendRtfText(out, families[i]);
        out += ";}";
    }
    return out + '}';
}

// Entry 0 is the reader's default colour.
QByteArray ColourTable(const QVector<QRgb>& colours) {
    QByteArray out = "{\\colortbl ;";
    for (const QRgb rgb : colours)
        out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" +
               QByteArray::number(qGreen(rgb)) + "\\blue" + QByteArray::number(qBlue(rgb)) + ';';
    return out + '}';
}

} // namespace

QByteArray DocumentToRtf(const QTextDocument& document) {
    TRtfTable<QString> fonts;
    TRtfTable<QRgb> colours;
    QByteArray body;
    const QVector<TTextParagraph> paragraphs = ReadTextSpans(document);
    for (int p = 0; p < paragraphs.size(); ++p) {
        if (p > 0) body += "\\par\n";
        for (const TTextSpan& span : paragraphs[p]) {
            const QString family = span.Families.value(0);
            // Each span is a group, so its formatting ends with it.
            body += "{\\f" + QByteArray::number(fonts.IndexOf(family));
            body += "\\fs" + QByteArray::number(std::lround(span.PointSize * 2));
            if (span.Bold) body += "\\b";
            if (span.Italic) body += "\\i";
            if (span.Underline) body += "\\ul";
            if (span.StrikeOut) body += "\\strike";
            if (span.HasColour)
                body += "\\cf" + QByteArray::number(colours.IndexOf(span.Colour.rgb()) + 1);
            body += span.VerticalShift < 0   ? "\\sub "
                    : span.VerticalShift > 0 ? "\\super "
                                             : "\\nosupersub ";
            AppendRtfText(body, span.Text);
            body += '}';
        }
    }
    if (fonts.Entries().isEmpty()) fonts.IndexOf(document.defaultFont().family());

    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
    rtf += FontTable(fonts.Entries()) + '\n';
    rtf += ColourTable(colours.Entries()) + '\n';
    rtf += "\\pard\\plain\n";
    rtf += body;
    rtf += "\\par\n}\n";
    return rtf;
}
