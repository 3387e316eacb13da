#include "RtfWriter.h"

#include "LongBuffer.h"
#include "StyledText.h"

#include <QList>
#include <QStringList>
#include <cmath>
#include <cstring>

namespace {

// RTF is 7-bit: everything else as a signed 16-bit \u value with '?' for readers without
// Unicode (declared by \uc1); a character outside the BMP goes as its two halves. The '?' is
// written as \'3f, as Word writes it: some readers take a bare '?' and the letters after it
// for one word and drop them ("：H2O" would lose its H).
void AppendEscaped(QByteArray& out, const QString& text) {
    for (const QChar c : text) {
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
        case QChar::LineSeparator:
            out += "\\line ";
            break;
        case QChar::Nbsp:
            out += "\\~";
            break;
        default:
            if (u >= 0x20 && u < 0x80) {
                out += static_cast<char>(u);
            } else if (u >= 0x80) {
                out += "\\u";
                out += QByteArray::number(static_cast<int>(static_cast<qint16>(u)));
                out += "\\'3f";
            } // control characters have no place in the text
            break;
        }
    }
}

QByteArray Twips(double points) {
    return QByteArray::number(std::lround(points * 20));
}

// Word processors choose the font from the table by name; generic CSS names mean nothing
// there, so the first real family goes in.
QString TableFamily(const QStringList& families) {
    for (const QString& f : families)
        if (f != u"monospace" && f != u"serif" && f != u"sans-serif") return f;
    return families.value(0);
}

class TTables {
public:
    int Font(const QString& family) {
        qsizetype i = fonts_.indexOf(family);
        if (i < 0) {
            i = fonts_.size();
            fonts_ << family;
        }
        return static_cast<int>(i);
    }
    int Colour(const QColor& colour) { // 0 is the reader's automatic colour
        if (!colour.isValid()) return 0;
        const QRgb rgb = colour.rgb();
        qsizetype i = colours_.indexOf(rgb);
        if (i < 0) {
            i = colours_.size();
            colours_ << rgb;
        }
        return static_cast<int>(i) + 1;
    }
    // Without a default font (\deff), runs that name no font take the reader's own.
    QByteArray Header(double tabInterval, bool defaultFont) const {
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252";
        if (defaultFont) out += "\\deff0";
        out += "\\uc1";
        if (tabInterval > 0) out += "\\deftab" + Twips(tabInterval);
        out += "\n{\\fonttbl";
        for (int i = 0; i < fonts_.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil ";
            QString name = fonts_[i];
            name.remove(u';'); // ends the entry
            AppendEscaped(out, name);
            out += ";}";
        }
        out += "}\n{\\colortbl;";
        for (const QRgb rgb : colours_)
            out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" +
                   QByteArray::number(qGreen(rgb)) + "\\blue" + QByteArray::number(qBlue(rgb)) +
                   ';';
        out += "}\n";
        return out;
    }

private:
    QStringList fonts_;
    QList<QRgb> colours_;
};

QByteArray RunControls(const TRunStyle& style, TTables& tables) {
    QByteArray out;
    if (!style.Families.isEmpty())
        out += "\\f" + QByteArray::number(tables.Font(TableFamily(style.Families)));
    if (style.PointSize > 0) out += "\\fs" + QByteArray::number(std::lround(style.PointSize * 2));
    if (style.Bold) out += "\\b";
    if (style.Italic) out += "\\i";
    if (style.Underline) out += "\\ul";
    if (style.StrikeOut) out += "\\strike";
    out += "\\cf" + QByteArray::number(tables.Colour(style.Colour));
    if (style.Background.isValid())
        out += "\\highlight" + QByteArray::number(tables.Colour(style.Background));
    if (style.Position == TRunStyle::TPosition::Sub) out += "\\sub";
    if (style.Position == TRunStyle::TPosition::Super) out += "\\super";
    return out;
}

const char* AlignControl(TStyledParagraph::TAlign align) {
    switch (align) {
    case TStyledParagraph::TAlign::Center:
        return "\\qc";
    case TStyledParagraph::TAlign::Right:
        return "\\qr";
    case TStyledParagraph::TAlign::Justify:
        return "\\qj";
    case TStyledParagraph::TAlign::Left:
        break;
    }
    return "\\ql";
}

QByteArray TabControls(const std::vector<TTabStop>& stops) {
    QByteArray out;
    for (const TTabStop& stop : stops) {
        switch (stop.Kind) {
        case TTabStop::TKind::Right:
            out += "\\tqr";
            break;
        case TTabStop::TKind::Center:
            out += "\\tqc";
            break;
        case TTabStop::TKind::Decimal:
            out += "\\tqdec";
            break;
        case TTabStop::TKind::Left:
            break;
        }
        out += "\\tx" + Twips(stop.Position);
    }
    return out;
}

} // namespace

struct TRtfDocumentWriter::TState {
    TTables Tables;
    std::vector<QByteArray> Controls;
    QStringList DefaultFamilies;
    double DefaultPointSize = 0;
    double TabInterval = 0;
    QByteArray Body;
    bool First = true;
    // A paragraph without text is as tall as its mark's font: the document's, not the reader's,
    // unless the text leaves fonts to the reader. \deff0 names font 0, so the table is never
    // empty when a default font is named.
    QByteArray MarkFont() {
        QByteArray out;
        if (!DefaultFamilies.isEmpty())
            out += "\\f" + QByteArray::number(Tables.Font(TableFamily(DefaultFamilies)));
        if (DefaultPointSize > 0)
            out += "\\fs" + QByteArray::number(std::lround(DefaultPointSize * 2));
        return out;
    }
};

TRtfDocumentWriter::TRtfDocumentWriter(const TStyledText& outline,
                                       const std::vector<TRunStyle>& styles)
    : state_(std::make_unique<TState>()) {
    state_->DefaultFamilies = outline.DefaultFamilies;
    state_->DefaultPointSize = outline.DefaultPointSize;
    state_->TabInterval = outline.TabInterval;
    state_->Controls.reserve(styles.size());
    for (const TRunStyle& style : styles)
        state_->Controls.push_back(RunControls(style, state_->Tables));
}

TRtfDocumentWriter::~TRtfDocumentWriter() = default;

void TRtfDocumentWriter::Paragraphs(const TStyledText& piece) {
    QByteArray out; // one paragraph, then added to the body, which may be long
    for (const TStyledParagraph& paragraph : piece.Paragraphs) {
        out.resize(0);
        if (!state_->First) out += "\\par\n"; // between paragraphs only: no final paragraph mark
        state_->First = false;
        out += "\\pard\\plain";
        out += AlignControl(paragraph.Align);
        out += TabControls(paragraph.TabStops);
        if (paragraph.Runs.empty()) out += state_->MarkFont();
        out += ' ';
        for (const TStyledRun& run : paragraph.Runs) {
            out += '{' + state_->Controls[run.Style] + ' ';
            AppendEscaped(out, run.Text);
            out += '}';
        }
        AppendToLongBuffer(state_->Body, out);
    }
}

QByteArray TRtfDocumentWriter::Finish() {
    if (state_->First) state_->MarkFont(); // no paragraph: the default font is still named
    const QByteArray header =
        state_->Tables.Header(state_->TabInterval, !state_->DefaultFamilies.isEmpty());
    // The header goes in front of the body in the body's own buffer: a long text's body is
    // never copied whole, so it is never resident twice.
    QByteArray out = std::move(state_->Body);
    state_->Body = QByteArray();
    const qsizetype bodySize = out.size();
    static constexpr char End[] = "}\n";
    out.resize(header.size() + bodySize + qsizetype(sizeof End) - 1);
    char* data = out.data();
    std::memmove(data + header.size(), data, static_cast<size_t>(bodySize));
    std::memcpy(data, header.constData(), static_cast<size_t>(header.size()));
    std::memcpy(data + header.size() + bodySize, End, sizeof End - 1);
    return out;
}

QByteArray WriteRtf(const TStyledText& text) {
    TRtfDocumentWriter writer(text, text.Styles);
    writer.Paragraphs(text);
    return writer.Finish();
}
