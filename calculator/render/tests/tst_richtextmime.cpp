// The clipboard forms of a rendered formula: HTML, RTF and the mime data that carries them.
#include "FormatDescription.h"
#include "FormulaFonts.h"
#include "FormulaRichText.h"
#include "OffscreenTestMain.h"
#include "RichTextMime.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QTextCursor>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A formula as the input box shows it.
void Render(QTextDocument& document, const QString& text) {
    document.setPlainText(text);
    FormatFormulaRichText(document, MakeRenderTemplate(FormulaFont(16)));
}

// Reads back what DocumentToRtf writes: the colour table and one group per span,
// {\fN\fsN[\b\i\ul\strike][\cfN]\sub|\super|\nosupersub text}, paragraphs split by \par.
struct TRtfReading {
    QString Text;    // "\n" between paragraphs
    QString Formats; // as DescribeFormats
    QStringList Fonts;
    bool Ok = true;
};

QString DecodeRtfText(const QString& raw, bool* ok) {
    QString out;
    static const QRegularExpression token(
        uR"(\\([\\{}])|\\u(-?\d+)\?|\\tab |\\line |\\~|([^\\{}]))"_s);
    int at = 0;
    while (at < raw.size()) {
        const auto m = token.match(raw, at, QRegularExpression::NormalMatch,
                                   QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch()) {
            *ok = false;
            return out;
        }
        if (m.hasCaptured(1))
            out += m.captured(1);
        else if (m.hasCaptured(2))
            out += QChar(static_cast<char16_t>(m.captured(2).toInt() & 0xFFFF));
        else if (m.hasCaptured(3))
            out += m.captured(3);
        else if (m.captured(0) == u"\\tab "_s)
            out += u'\t';
        else if (m.captured(0) == u"\\line "_s)
            out += QChar::LineSeparator;
        else
            out += QChar::Nbsp;
        at = m.capturedEnd();
    }
    return out;
}

TRtfReading ReadRtf(const QByteArray& rtf) {
    TRtfReading reading;
    const QString s = QString::fromLatin1(rtf);
    static const QRegularExpression colourTable(
        uR"(\{\\colortbl ;((?:\\red\d+\\green\d+\\blue\d+;)*)\})"_s);
    static const QRegularExpression colourEntry(uR"(\\red(\d+)\\green(\d+)\\blue(\d+);)"_s);
    static const QRegularExpression fontEntry(uR"(\{\\f\d+\\fnil\\fcharset0 ([^;]*);\})"_s);
    static const QRegularExpression span(
        uR"(\{\\f\d+\\fs\d+(?:\\b|\\i|\\ul|\\strike)*(?:\\cf(\d+))?\\(sub|super|nosupersub) ((?:\\[\\{}]|\\u-?\d+\?|\\tab |\\line |\\~|[^\\{}])*)\}|\\par\n)"_s);
    QList<QColor> colours{QColor()};
    const auto table = colourTable.match(s);
    if (!table.hasMatch()) reading.Ok = false;
    for (auto it = colourEntry.globalMatch(table.captured(1)); it.hasNext();) {
        const auto m = it.next();
        colours << QColor(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    }
    for (auto it = fontEntry.globalMatch(s); it.hasNext();)
        reading.Fonts << DecodeRtfText(it.next().captured(1), &reading.Ok);
    const int bodyStart = s.indexOf(u"\\pard\\plain\n"_s);
    if (bodyStart < 0) reading.Ok = false;
    for (auto it = span.globalMatch(s, bodyStart); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == u"\\par\n"_s) {
            reading.Text += u'\n';
            reading.Formats += u'|';
            continue;
        }
        const QString text = DecodeRtfText(m.captured(3), &reading.Ok);
        const QColor colour = colours.value(m.captured(1).toInt());
        const QString shift = m.captured(2);
        QChar letter = u'?';
        if (shift == u"nosupersub"_s && !colour.isValid())
            letter = u'n';
        else if (shift == u"sub"_s && colour == QColor(0, 0, 255))
            letter = u'c';
        else if (shift == u"super"_s && colour == QColor(255, 0, 0))
            letter = u'i';
        else if (shift == u"nosupersub"_s && colour == QColor(0, 128, 0))
            letter = u'k';
        reading.Text += text;
        reading.Formats += QString(text.size(), letter);
    }
    // The writer ends the last paragraph with \par too.
    if (reading.Text.endsWith(u'\n')) {
        reading.Text.chop(1);
        reading.Formats.chop(1);
    }
    return reading;
}

// Braces that open and close groups (not escaped ones) must balance.
bool BracesBalance(const QByteArray& rtf) {
    int depth = 0;
    for (int i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        if (rtf[i] == '{') ++depth;
        if (rtf[i] == '}' && --depth < 0) return false;
    }
    return depth == 0;
}

} // namespace

class TestRichTextMime : public QObject {
    Q_OBJECT
private slots:
    void formulas_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("formats");
        QTest::newRow("hydrate") << u"CuSO4·5H2O"_s << u"nnnncnkncn"_s;
        QTest::newRow("isotope and braces") << u"{13C}O2"_s << u"niinnnc"_s;
        QTest::newRow("backslash") << u"2H2O\\NaCl"_s << u"kncnnnnnn"_s;
        QTest::newRow("Chinese") << u"元素质（H2O）"_s << u"nnnnncnn"_s;
    }

    // Qt's own HTML reader finds every subscript, superscript and colour again.
    void htmlReadsBack() {
        QFETCH(QString, text);
        QFETCH(QString, formats);
        QTextDocument document;
        Render(document, text);
        QCOMPARE(DescribeFormats(document), formats);
        QTextDocument reread;
        reread.setHtml(DocumentToHtml(document));
        QCOMPARE(reread.toPlainText(), text);
        QCOMPARE(DescribeFormats(reread), formats);
    }
    void htmlReadsBack_data() { formulas_data(); }

    // Real tags, not styles: word processors drop CSS vertical-align.
    void htmlUsesRealTags() {
        QTextDocument document;
        Render(document, u"{13C}O2·5H2O"_s);
        const QString html = DocumentToHtml(document);
        QVERIFY(html.contains(u"color:#ff0000\"><sup>13</sup></span>"_s));
        QVERIFY(html.contains(u"color:#0000ff\"><sub>2</sub></span>"_s));
        QVERIFY(html.contains(u"color:#008000\">5</span>"_s));
        QVERIFY(html.contains(u"font-family:'Courier New','Liberation Mono','monospace'"_s));
        QVERIFY(html.contains(u"font-size:12pt"_s)); // 16 px
        QVERIFY(html.contains(u"&#183;"_s));         // the middle dot
        QVERIFY(html.contains(u"<meta charset=\"utf-8\">"_s));
    }

    void htmlEscaping_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("markup characters") << u"a<b>&\"c\""_s << u"a&lt;b&gt;&amp;&quot;c&quot;"_s;
        QTest::newRow("Chinese") << u"元素"_s << u"&#20803;&#32032;"_s;
        QTest::newRow("outside the BMP") << u"x\U0001D465"_s << u"x&#119909;"_s;
        QTest::newRow("runs of spaces kept") << u" a  b"_s << u"&nbsp;a &nbsp;b"_s;
    }
    void htmlEscaping() {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QTextDocument document;
        document.setPlainText(text);
        const QString html = DocumentToHtml(document);
        QVERIFY2(html.contains(written), qPrintable(html));
        QTextDocument reread;
        reread.setHtml(html);
        QCOMPARE(reread.toPlainText(), text);
        for (const QChar c : html) QVERIFY(c.unicode() < 0x80);
    }

    // The RTF read back by a small independent reader gives the text and every format.
    void rtfReadsBack() {
        QFETCH(QString, text);
        QFETCH(QString, formats);
        QTextDocument document;
        Render(document, text);
        const QByteArray rtf = DocumentToRtf(document);
        QVERIFY(rtf.startsWith("{\\rtf1\\ansi"));
        QVERIFY(BracesBalance(rtf));
        for (const char c : rtf) QVERIFY(static_cast<unsigned char>(c) < 0x80);
        const TRtfReading reading = ReadRtf(rtf);
        QVERIFY2(reading.Ok, rtf.constData());
        QCOMPARE(reading.Text, text);
        QCOMPARE(reading.Formats, formats);
        QCOMPARE(reading.Fonts, QStringList{u"Courier New"_s});
        QVERIFY(rtf.contains("\\fs24\\")); // 16 px
    }
    void rtfReadsBack_data() { formulas_data(); }

    void rtfEscaping_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("backslash and braces") << u"a\\b{c}"_s << QByteArray("a\\\\b\\{c\\}");
        QTest::newRow("Chinese below 32768") << u"元素"_s << QByteArray("\\u20803?\\u32032?");
        QTest::newRow("above 32767 is negative") << u"质（"_s << QByteArray("\\u-29400?\\u-248?");
        QTest::newRow("outside the BMP as two halves")
            << u"\U0001D465"_s << QByteArray("\\u-10187?\\u-9115?");
        QTest::newRow("tab") << u"a\tb"_s << QByteArray("a\\tab b");
    }
    void rtfEscaping() {
        QFETCH(QString, text);
        QFETCH(QByteArray, written);
        QTextDocument document;
        document.setPlainText(text);
        const QByteArray rtf = DocumentToRtf(document);
        QVERIFY2(rtf.contains(written), rtf.constData());
        QVERIFY(BracesBalance(rtf));
        const TRtfReading reading = ReadRtf(rtf);
        QVERIFY2(reading.Ok, rtf.constData());
        QCOMPARE(reading.Text, text);
    }

    // Several paragraphs (the history report) stay apart in both forms.
    void paragraphs() {
        QTextDocument document;
        QTextCursor cursor(&document);
        const QTextCharFormat templ = MakeRenderTemplate(ChineseUiFont(16));
        cursor.insertText(u"H2O"_s, templ);
        cursor.insertBlock();
        cursor.insertText(u"元素"_s, templ);
        const TRtfReading reading = ReadRtf(DocumentToRtf(document));
        QVERIFY(reading.Ok);
        QCOMPARE(reading.Text, u"H2O\n元素"_s);
        QCOMPARE(reading.Fonts, QStringList{u"宋体"_s});
        QTextDocument reread;
        reread.setHtml(DocumentToHtml(document));
        QCOMPARE(reread.blockCount(), 2);
        QCOMPARE(reread.toPlainText(), u"H2O\n元素"_s);
        QCOMPARE(reread.begin().next().begin().fragment().charFormat().font().families().value(0),
                 u"宋体"_s);
    }

    void emptyDocument() {
        QTextDocument document;
        const QByteArray rtf = DocumentToRtf(document);
        QVERIFY(BracesBalance(rtf));
        QVERIFY(rtf.contains("{\\fonttbl{\\f0")); // \deff0 names a font
        QCOMPARE(ReadRtf(rtf).Text, QString());
        QTextDocument reread;
        reread.setHtml(DocumentToHtml(document));
        QCOMPARE(reread.toPlainText(), QString());
    }

    void mimeCarriesEveryForm() {
        QTextDocument document;
        Render(document, u"CuSO4·5H2O"_s);
        const std::unique_ptr<QMimeData> mime(BuildRichTextMime(document));
        QCOMPARE(mime->text(), u"CuSO4·5H2O"_s);
        QCOMPARE(mime->html(), DocumentToHtml(document));
        QVERIFY(mime->hasFormat(u"text/html"_s));
        const QByteArray rtf = DocumentToRtf(document);
        for (const QString& type : {u"text/rtf"_s, u"text/richtext"_s, u"application/rtf"_s})
            QCOMPARE(mime->data(type), rtf);
    }
};

ZERAFIN_OFFSCREEN_TEST_MAIN(TestRichTextMime)
#include "tst_richtextmime.moc"
