// The clipboard forms of a rendered formula: HTML, RTF and the mime data that carries them.
#include "FormatDescription.h"
#include "FormulaFonts.h"
#include "FormulaRichText.h"
#include "HtmlWriter.h"
#include "OffscreenTestMain.h"
#include "RichTextMime.h"
#include "RtfReading.h"
#include "RtfWriter.h"
#include "StyledText.h"

#include <QMimeData>
#include <QTextCursor>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A formula as the input box shows it.
void Render(QTextDocument& document, const QString& text) {
    document.setPlainText(text);
    // The template's 16 px is what later appears as 12pt in the HTML and as \fs24 in the RTF.
    FormatFormulaRichText(document, MakeRenderTemplate(FormulaFont(16)));
}

// The RTF as a word processor reads it, each character's look as one letter (as
// DescribeFormats), "|" between paragraphs.
struct TRtfReading {
    QString Text; // "\n" between paragraphs
    QString Formats;
    QStringList Fonts;
    bool Ok = true;
};

// Each run is named by its shift and colour. Unshifted and uncoloured is n, lowered blue is c,
// raised red is i, and unshifted green is k. Any other mix gives "?", which then fails the
// comparison with the expected formats.
TRtfReading ReadFormulaRtf(const QByteArray& rtf) {
    const TRtfDocument document = ReadRtf(rtf);
    TRtfReading reading;
    reading.Ok = document.Ok;
    reading.Fonts = document.Fonts;
    reading.Text = document.Text();
    for (const TRtfParagraph& paragraph : document.Paragraphs) {
        // Comparing addresses with the first paragraph puts "|" before every paragraph except the
        // first.
        if (&paragraph != &document.Paragraphs.front()) reading.Formats += u'|';
        for (const TRtfRun& run : paragraph.Runs) {
            QChar letter = u'?';
            if (run.Shift == 0 && !run.Colour.isValid())
                letter = u'n';
            else if (run.Shift < 0 && run.Colour == QColor(0, 0, 255))
                letter = u'c';
            else if (run.Shift > 0 && run.Colour == QColor(255, 0, 0))
                letter = u'i';
            else if (run.Shift == 0 && run.Colour == QColor(0, 128, 0))
                letter = u'k';
            reading.Formats += QString(run.Text.size(), letter);
        }
    }
    return reading;
}

// Braces that open and close groups (not escaped ones) must balance.
bool BracesBalance(const QByteArray& rtf) {
    // A backslash skips the byte after it, so escaped braces and escaped backslashes are not
    // counted. A closing brace that drops the depth below zero fails at once.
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

QString DocumentToHtml(const QTextDocument& document) {
    // Both the HTML and the RTF are written from the same styled-text reading of the document, so
    // they describe the same runs.
    return WriteHtml(ReadStyledText(document));
}

QByteArray DocumentToRtf(const QTextDocument& document) {
    return WriteRtf(ReadStyledText(document));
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
        // The full-width brackets are plain text. The 2 after H is still a count, giving nnnnncnn.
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
        // Reading the HTML back through QTextDocument checks that the tags carry the roles, not
        // only the text.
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
        QVERIFY(html.contains(u"font-family:'Courier New','Liberation Mono',monospace"_s));
        QVERIFY(html.contains(u"font-size:12pt"_s)); // 16 px
        QVERIFY(html.contains(u"&#183;"_s));         // the middle dot
        QVERIFY(html.contains(u"<meta charset=\"utf-8\">"_s));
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
        // Every byte must be 7-bit, so characters such as the middle dot and the Chinese text have
        // to appear escaped.
        for (const char c : rtf) QVERIFY(static_cast<unsigned char>(c) < 0x80);
        const TRtfReading reading = ReadFormulaRtf(rtf);
        QVERIFY2(reading.Ok, rtf.constData());
        QCOMPARE(reading.Text, text);
        QCOMPARE(reading.Formats, formats);
        QCOMPARE(reading.Fonts, QStringList{u"Courier New"_s});
        // The RTF font size is in half-points, so 24 means 12 pt, which is the 16 px of the
        // template.
        QVERIFY(rtf.contains("\\fs24\\")); // 16 px
    }
    void rtfReadsBack_data() { formulas_data(); }

    // Several paragraphs (the history report) stay apart in both forms.
    void paragraphs() {
        QTextDocument document;
        QTextCursor cursor(&document);
        // The test expects ChineseUiFont(16) to name the 宋体 family, and both forms must carry that
        // name for the second paragraph too.
        const QTextCharFormat templ = MakeRenderTemplate(ChineseUiFont(16));
        cursor.insertText(u"H2O"_s, templ);
        // The new block makes a second paragraph. The RTF reading joins paragraphs with "\n", and
        // the reread HTML must again hold two blocks.
        cursor.insertBlock();
        cursor.insertText(u"元素"_s, templ);
        const TRtfReading reading = ReadFormulaRtf(DocumentToRtf(document));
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

    void mimeCarriesEveryForm() {
        QTextDocument document;
        Render(document, u"CuSO4·5H2O"_s);
        // The test owns the returned object, which is deleted when the unique_ptr goes out of
        // scope.
        const std::unique_ptr<QMimeData> mime(BuildRichTextMime(document));
        QCOMPARE(mime->text(), u"CuSO4·5H2O"_s);
        QCOMPARE(mime->html(), DocumentToHtml(document));
        QVERIFY(mime->hasFormat(u"text/html"_s));
        const QByteArray rtf = DocumentToRtf(document);
        // The same RTF bytes must be stored under all three RTF mime types.
        for (const QString& type : {u"text/rtf"_s, u"text/richtext"_s, u"application/rtf"_s})
            QCOMPARE(mime->data(type), rtf);
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(TestRichTextMime)
#include "tst_richtextmime.moc"
