// The HTML and RTF writers: escaping of both formats, fonts and colours inline, paragraph marks,
// paragraph alignment and tab stops, and the clipboard data that carries them. The RTF is read
// back by a small reader written apart from the writer, the HTML by Qt's own reader.
#include "HtmlWriter.h"
#include "OffscreenTestMain.h"
#include "RichTextMime.h"
#include "RtfReading.h"
#include "RtfWriter.h"
#include "StyledText.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The font of the programs' rich-text boxes: "Courier New" at 16 pixels, 12 points.
QFont BoxFont() {
    QFont font;
    font.setFamilies({u"Courier New"_s, u"Liberation Mono"_s, u"monospace"_s});
    font.setPixelSize(16);
    return font;
}

// The HTML with styles and spans dropped, so that the structure can be compared as text.
QString BareHtml(const QString& html) {
    QString bare = html;
    bare.remove(QRegularExpression(u" style=\"[^\"]*\""_s));
    bare.remove(QRegularExpression(u"</?span>"_s));
    const int start = bare.indexOf(u"<!--StartFragment-->"_s) + 20;
    return bare.mid(start, bare.indexOf(u"<!--EndFragment-->"_s) - start);
}

// The RTF after its font and colour tables.
QByteArray RtfBody(const QByteArray& rtf) {
    return rtf.mid(rtf.indexOf("\\pard"));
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

bool Ascii(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x80) return false;
    return true;
}

std::unique_ptr<QTextDocument> Document(const QString& text) {
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(BoxFont());
    QTextCursor(doc.get()).insertText(text);
    return doc;
}

} // namespace

class RichTextWritersTest : public QObject {
    Q_OBJECT
private slots:
    void rtfEscapes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("escaped");
        QTest::addColumn<QString>("reads"); // what a reader takes from it
        // clang-format off
        QTest::newRow("backslash") << u"C:\\dir"_s << QByteArray("C:\\\\dir") << u"C:\\dir"_s;
        QTest::newRow("braces") << u"{13C}"_s << QByteArray("\\{13C\\}") << u"{13C}"_s;
        QTest::newRow("backslash and braces") << u"a\\b{c}"_s << QByteArray("a\\\\b\\{c\\}") << u"a\\b{c}"_s;
        QTest::newRow("Chinese") << u"中"_s << QByteArray("\\u20013\\'3f") << u"中"_s;
        QTest::newRow("Chinese below 32768") << u"元素"_s << QByteArray("\\u20803\\'3f\\u32032\\'3f") << u"元素"_s;
        QTest::newRow("above 0x7fff") << u"（"_s << QByteArray("\\u-248\\'3f") << u"（"_s;
        QTest::newRow("above 32767 is negative") << u"质（"_s << QByteArray("\\u-29400\\'3f\\u-248\\'3f") << u"质（"_s;
        QTest::newRow("letters after Chinese") << u"式：H2"_s << QByteArray("\\u24335\\'3f\\u-230\\'3fH2") << u"式：H2"_s;
        QTest::newRow("Latin-1") << u"é"_s << QByteArray("\\u233\\'3f") << u"é"_s;
        QTest::newRow("outside the BMP as two halves") << u"\U0001D465"_s << QByteArray("\\u-10187\\'3f\\u-9115\\'3f") << u"\U0001D465"_s;
        QTest::newRow("tab") << u"a\tb"_s << QByteArray("a\\tab b") << u"a\tb"_s;
        QTest::newRow("no-break space") << u"a\u00A0b"_s << QByteArray("a\\~b") << u"a\u00A0b"_s;
        QTest::newRow("line separator") << u"a\u2028b"_s << QByteArray("a\\line b") << u"a\u2028b"_s;
        QTest::newRow("picture dropped") << u"a\uFFFCb"_s << QByteArray("ab") << u"ab"_s;
        QTest::newRow("control character dropped") << u"a\u0007b"_s << QByteArray("ab") << u"ab"_s;
        // clang-format on
    }
    void rtfEscapes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, escaped);
        QFETCH(QString, reads);
        const auto doc = Document(text);
        const QByteArray rtf = WriteRtf(ReadStyledText(*doc));
        QCOMPARE(RtfBody(rtf), "\\pard\\plain\\ql {\\f0\\fs24\\cf0 " + escaped + "}}\n");
        QVERIFY(BracesBalance(rtf));
        for (const char c : rtf) QVERIFY(static_cast<unsigned char>(c) < 0x80);
        const TRtfDocument reading = ReadRtf(rtf);
        QVERIFY2(reading.Ok, qPrintable(reading.Error));
        QCOMPARE(reading.Text(), reads);
    }

    void htmlEscapes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::addColumn<QString>("reads"); // what Qt's reader takes from it
        // clang-format off
        QTest::newRow("markup") << u"<a&b>\""_s << u"&lt;a&amp;b&gt;&quot;"_s << u"<a&b>\""_s;
        QTest::newRow("markup characters") << u"a<b>&\"c\""_s << u"a&lt;b&gt;&amp;&quot;c&quot;"_s << u"a<b>&\"c\""_s;
        QTest::newRow("space run") << u"a  b"_s << u"a &nbsp;b"_s << u"a  b"_s;
        QTest::newRow("runs of spaces kept") << u" a  b"_s << u"&nbsp;a &nbsp;b"_s << u" a  b"_s;
        QTest::newRow("leading space") << u" x"_s << u"&nbsp;x"_s << u" x"_s;
        QTest::newRow("line separator") << u"a\u2028b"_s << u"a<br>b"_s << u"a\nb"_s;
        QTest::newRow("Chinese") << u"中文"_s << u"&#20013;&#25991;"_s << u"中文"_s;
        QTest::newRow("Chinese elements") << u"元素"_s << u"&#20803;&#32032;"_s << u"元素"_s;
        QTest::newRow("outside the BMP") << u"x\U0001D465"_s << u"x&#119909;"_s << u"x\U0001D465"_s;
        QTest::newRow("picture dropped") << u"a\uFFFCb"_s << u"ab"_s << u"ab"_s;
        // clang-format on
    }
    void htmlEscapes() {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QFETCH(QString, reads);
        const auto doc = Document(text);
        const QString html = WriteHtml(ReadStyledText(*doc));
        QCOMPARE(BareHtml(html), u"<p>"_s + escaped + u"</p>"_s);
        QVERIFY2(Ascii(html), qPrintable(html)); // whatever encoding a reader assumes
        QTextDocument reread;
        reread.setHtml(html);
        QCOMPARE(reread.toPlainText(), reads);
    }

    // A space at the start of a run inside a paragraph is an ordinary space: only runs of
    // spaces and a paragraph's leading space need no-break spaces.
    void spacesAcrossRuns() {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        QTextCharFormat red;
        red.setForeground(QColor(255, 0, 0));
        cursor.insertText(u"a"_s);
        cursor.insertText(u" b "_s, red);
        cursor.insertText(u" c"_s);
        QCOMPARE(BareHtml(WriteHtml(ReadStyledText(doc))), u"<p>a b &nbsp;c</p>"_s);
    }

    void fontsAndColoursInline() {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        QTextCharFormat red;
        red.setFontFamilies({u"Liberation Serif"_s});
        red.setFontPointSize(14);
        red.setFontWeight(QFont::Bold);
        red.setForeground(QColor(255, 0, 0));
        red.setBackground(QColor(255, 255, 0));
        QTextCharFormat blueSub;
        blueSub.setFontFamilies({u"Noto Sans CJK SC"_s});
        blueSub.setFontPointSize(10);
        blueSub.setFontItalic(true);
        blueSub.setFontUnderline(true);
        blueSub.setForeground(QColor(0, 0, 255));
        blueSub.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        cursor.insertText(u"Fe"_s, red);
        cursor.insertText(u"2"_s, blueSub);

        const std::unique_ptr<QMimeData> mime(BuildRichTextMime(doc));
        const QString html = mime->html();
        QVERIFY2(html.contains(u"<span style=\"font-family:'Liberation Serif';font-size:14pt;"
                               "font-weight:bold;color:#ff0000;background-color:#ffff00\">Fe"
                               "</span>"_s),
                 qPrintable(html));
        QVERIFY2(html.contains(u"<span style=\"font-family:'Noto Sans CJK SC';font-size:10pt;"
                               "font-style:italic;text-decoration:underline;color:#0000ff\">"
                               "<sub>2</sub></span>"_s),
                 qPrintable(html));

        const QByteArray rtf = mime->data(u"application/rtf"_s);
        QVERIFY(rtf.contains(
            "{\\fonttbl{\\f0\\fnil Liberation Serif;}{\\f1\\fnil Noto Sans CJK SC;}}"));
        QVERIFY(rtf.contains("{\\colortbl;\\red255\\green0\\blue0;\\red255\\green255\\blue0;"
                             "\\red0\\green0\\blue255;}"));
        QVERIFY(rtf.contains("{\\f0\\fs28\\b\\cf1\\highlight2 Fe}"));
        QVERIFY(rtf.contains("{\\f1\\fs20\\i\\ul\\cf3\\sub 2}"));

        // What a reader takes from it.
        const TRtfDocument reading = ReadRtf(rtf);
        QVERIFY(reading.Ok);
        const QList<TRtfRun> runs = reading.Paragraphs.value(0).Runs;
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs[0].Font, u"Liberation Serif"_s);
        QCOMPARE(runs[0].HalfPoints, 28);
        QVERIFY(runs[0].Bold && !runs[0].Italic);
        QCOMPARE(runs[0].Colour, QColor(255, 0, 0));
        QCOMPARE(runs[0].Highlight, QColor(255, 255, 0));
        QCOMPARE(runs[1].Font, u"Noto Sans CJK SC"_s);
        QVERIFY(runs[1].Italic && runs[1].Underline && runs[1].Shift < 0);
        QCOMPARE(runs[1].Colour, QColor(0, 0, 255));
    }

    // Generic CSS families stay bare in HTML and never reach the RTF font table; names that
    // would end a table entry or a CSS string lose those characters.
    void familyNames() {
        QTextDocument doc;
        QTextCharFormat format;
        format.setFontFamilies({u"monospace"_s, u"Bad;Name's \"x\""_s, u"serif"_s});
        QTextCursor(&doc).insertText(u"a"_s, format);
        const QString html = WriteHtml(ReadStyledText(doc));
        QVERIFY2(html.contains(u"font-family:monospace,'BadNames x',serif;"_s), qPrintable(html));
        const QByteArray rtf = WriteRtf(ReadStyledText(doc));
        QVERIFY2(rtf.contains("{\\fonttbl{\\f0\\fnil BadName's \"x\";}}"), rtf.constData());
        QCOMPARE(ReadRtf(rtf).Fonts, QStringList{u"BadName's \"x\""_s});
    }

    // The document's last paragraph mark is never written: a paste adds no empty line. A line
    // break the user typed at the end is text and stays.
    void finalParagraphMarkLeftOut_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<int>("paragraphs");
        QTest::newRow("one line") << u"H2SO4"_s << u"H2SO4"_s << 1;
        QTest::newRow("two lines") << u"NaCl\nH2O"_s << u"NaCl\nH2O"_s << 2;
        QTest::newRow("own line break at end") << u"H2O\n"_s << u"H2O\n"_s << 2;
        QTest::newRow("empty") << QString() << QString() << 1;
    }
    void finalParagraphMarkLeftOut() {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        QFETCH(int, paragraphs);
        QTextDocument doc;
        doc.setDefaultFont(BoxFont());
        doc.setPlainText(text);
        const std::unique_ptr<QMimeData> mime(BuildRichTextMime(doc));
        QCOMPARE(mime->text(), plain);
        QCOMPARE(mime->html().count(u"<p "_s), paragraphs);
        const QByteArray rtf = mime->data(u"text/rtf"_s);
        QCOMPARE(rtf.count("\\par\n"), paragraphs - 1);
        QVERIFY(rtf.endsWith("}}\n") || rtf.endsWith(" }\n")); // no \par before the closing brace
        const TRtfDocument reading = ReadRtf(rtf);
        QVERIFY(reading.Ok);
        QCOMPARE(reading.Paragraphs.size(), paragraphs);
        QCOMPARE(reading.Text(), plain);
        // An empty paragraph keeps its line in browsers and stays one paragraph for Qt.
        QTextDocument reread;
        reread.setHtml(mime->html());
        QCOMPARE(reread.blockCount(), paragraphs);
        QCOMPARE(reread.toPlainText(), plain);
    }

    // A paragraph without text takes the height of its mark's font, which is the document's
    // font, not the reader's default: the empty lines of a report in a large font stay as tall
    // as in the window.
    void emptyParagraphsTakeTheDocumentFont() {
        QTextDocument doc;
        QFont font(u"Liberation Serif"_s);
        font.setPointSize(18);
        doc.setDefaultFont(font);
        doc.setPlainText(u"a\n\nb\n"_s);
        const QByteArray rtf = WriteRtf(ReadStyledText(doc));
        const TRtfDocument reading = ReadRtf(rtf);
        QVERIFY2(reading.Ok, qPrintable(reading.Error));
        QCOMPARE(reading.Paragraphs.size(), 4);
        QCOMPARE(reading.Fonts, QStringList{u"Liberation Serif"_s}); // no second entry for it
        for (const int empty : {1, 3}) {
            QVERIFY(reading.Paragraphs[empty].Runs.isEmpty());
            QCOMPARE(reading.Paragraphs[empty].Mark.Font, u"Liberation Serif"_s);
            QCOMPARE(reading.Paragraphs[empty].Mark.HalfPoints, 36);
        }
        QCOMPARE(reading.Paragraphs[0].Runs.value(0).HalfPoints, 36);
    }

    void emptyDocument() {
        QTextDocument document;
        const QByteArray rtf = WriteRtf(ReadStyledText(document));
        QVERIFY(BracesBalance(rtf));
        QVERIFY(rtf.contains("{\\fonttbl{\\f0")); // \deff0 names a font
        const TRtfDocument reading = ReadRtf(rtf);
        QVERIFY(reading.Ok);
        QCOMPARE(reading.Text(), QString());
        QCOMPARE(reading.Fonts, QStringList{document.defaultFont().families().value(0)});
        QTextDocument reread;
        reread.setHtml(WriteHtml(ReadStyledText(document)));
        QCOMPARE(reread.toPlainText(), QString());
    }

    // Alignment and tab stops of each paragraph, and the document's tab interval.
    void paragraphLayout() {
        QTextDocument doc;
        doc.setDefaultFont(BoxFont());
        QTextCursor cursor(&doc);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        QTextBlockFormat justified;
        justified.setAlignment(Qt::AlignJustify);
        QTextBlockFormat table; // a report's table: a left, a right and a decimal stop
        table.setTabPositions({QTextOption::Tab(96, QTextOption::LeftTab),
                               QTextOption::Tab(192, QTextOption::RightTab),
                               QTextOption::Tab(288, QTextOption::DelimiterTab, u'.'),
                               QTextOption::Tab(240, QTextOption::CenterTab)});
        cursor.setBlockFormat(centred);
        cursor.insertText(u"title"_s);
        cursor.insertBlock(right);
        cursor.insertText(u"right"_s);
        cursor.insertBlock(justified);
        cursor.insertText(u"justified"_s);
        cursor.insertBlock(table);
        cursor.insertText(u"\tH\t2\t1.5\tx"_s);
        cursor.insertBlock(QTextBlockFormat());
        cursor.insertText(u"left"_s);
        doc.setDefaultTextOption([] {
            QTextOption option;
            option.setTabStopDistance(64); // 48 points
            return option;
        }());

        const TStyledText text = ReadStyledText(doc);
        QCOMPARE(text.TabInterval, 48.0);
        const QByteArray rtf = WriteRtf(text);
        QVERIFY2(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\\deftab960\n"),
                 rtf.constData());
        // In position order, whatever order the document gave them in.
        QVERIFY2(rtf.contains("\\par\n\\pard\\plain\\ql\\tx1440\\tqr\\tx2880\\tqc\\tx3600\\tqdec"
                              "\\tx4320 {"),
                 rtf.constData());
        const TRtfDocument reading = ReadRtf(rtf);
        QVERIFY2(reading.Ok, qPrintable(reading.Error));
        QCOMPARE(reading.DefaultTab, 960);
        QCOMPARE(reading.Paragraphs.size(), 5);
        QString aligns;
        for (const TRtfParagraph& p : reading.Paragraphs) aligns += QChar(p.Align);
        QCOMPARE(aligns, u"crjll"_s);
        const QList<TRtfTab> tabs{{1440, 'l'}, {2880, 'r'}, {3600, 'c'}, {4320, 'd'}};
        QCOMPARE(reading.Paragraphs[3].Tabs, tabs);
        QVERIFY(reading.Paragraphs[4].Tabs.isEmpty()); // \pard ends them
        QCOMPARE(reading.Paragraphs[3].Text(), u"\tH\t2\t1.5\tx"_s);

        // The HTML keeps the alignment (CSS has no tab stops).
        QTextDocument reread;
        reread.setHtml(WriteHtml(text));
        QCOMPARE(reread.blockCount(), 5);
        QList<Qt::Alignment> read;
        for (QTextBlock b = reread.begin(); b.isValid(); b = b.next())
            read << (b.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
        QCOMPARE(read.value(0), Qt::Alignment(Qt::AlignHCenter));
        QCOMPARE(read.value(1), Qt::Alignment(Qt::AlignRight));
        QCOMPARE(read.value(2), Qt::Alignment(Qt::AlignJustify));
        QVERIFY(!(read.value(4) & (Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify)));
    }

    // Qt's built-in tab interval is nobody's choice: the reader keeps its own default.
    void builtInTabIntervalNotWritten() {
        QTextDocument doc;
        doc.setPlainText(u"a\tb"_s);
        const TStyledText text = ReadStyledText(doc);
        QCOMPARE(text.TabInterval, 0.0);
        QVERIFY(!WriteRtf(text).contains("\\deftab"));
    }

    // Text that names no font of its own, left to the reader: neither the HTML nor the RTF names
    // a family or size for it (no \deff either), so the document it is pasted into decides;
    // a run that came with a font keeps it, colours and positions stay.
    void fontsLeftToTheReader() {
        QTextDocument doc;
        doc.setDefaultFont(BoxFont());
        QTextCursor cursor(&doc);
        QTextCharFormat sub;
        sub.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        QTextCharFormat serif;
        serif.setFontFamilies({u"Liberation Serif"_s});
        serif.setFontPointSize(14);
        QTextCharFormat red;
        red.setForeground(QColor(255, 0, 0));
        cursor.insertText(u"H"_s, QTextCharFormat());
        cursor.insertText(u"2"_s, sub);
        cursor.insertText(u"O "_s, QTextCharFormat());
        cursor.insertText(u"NaCl"_s, serif);
        cursor.insertText(u" x"_s, red);

        const std::unique_ptr<QMimeData> mime(BuildRichTextMime(doc, TUnsetFont::Reader));
        const QString html = mime->html();
        QCOMPARE(html.count(u"font-family"_s), 1);
        QCOMPARE(html.count(u"font-size"_s), 1);
        QVERIFY2(html.contains(u"\">H<sub>2</sub>O <span style=\"font-family:'Liberation Serif';"
                               "font-size:14pt\">NaCl</span><span style=\"color:#ff0000\"> x"
                               "</span></p>"_s),
                 qPrintable(html));
        QTextDocument reread; // Qt's reader: the default font where none is named
        QFont readerFont(u"Liberation Sans"_s);
        readerFont.setPointSize(10);
        reread.setDefaultFont(readerFont);
        reread.setHtml(html);
        QCOMPARE(reread.toPlainText(), u"H2O NaCl x"_s);
        const TStyledText back = ReadStyledText(reread);
        QCOMPARE(back.Styles.at(back.Paragraphs.at(0).Runs.at(0).Style).Families.value(0),
                 u"Liberation Sans"_s);

        const QByteArray rtf = mime->data(u"text/rtf"_s);
        QVERIFY2(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\uc1\n{\\fonttbl{\\f0\\fnil "
                                "Liberation Serif;}}"),
                 rtf.constData());
        QCOMPARE(RtfBody(rtf), QByteArray("\\pard\\plain\\ql {\\cf0 H}{\\cf0\\sub 2}{\\cf0 O }"
                                          "{\\f0\\fs28\\cf0 NaCl}{\\cf1  x}}\n"));
        const TRtfDocument reading = ReadRtf(rtf);
        QVERIFY2(reading.Ok, qPrintable(reading.Error));
        QCOMPARE(reading.DefaultFont, -1);
        QStringList fonts;
        for (const TRtfRun& run : reading.Paragraphs.value(0).Runs) fonts << run.Font;
        QCOMPARE(fonts,
                 QStringList({QString(), QString(), QString(), u"Liberation Serif"_s, QString()}));
        QCOMPARE(reading.Paragraphs.value(0).Runs.value(1).Shift, -1);
        QCOMPARE(reading.Paragraphs.value(0).Runs.value(4).Colour, QColor(255, 0, 0));

        // No run with a font at all: an empty font table, and still a valid document.
        QTextDocument plain;
        plain.setDefaultFont(BoxFont());
        plain.setPlainText(u"NaCl\nH2O"_s);
        const QByteArray plainRtf = WriteRtf(ReadStyledText(plain, TUnsetFont::Reader));
        QVERIFY2(plainRtf.contains("{\\fonttbl}") && !plainRtf.contains("\\deff") &&
                     !plainRtf.contains("\\fs"),
                 plainRtf.constData());
        QVERIFY(BracesBalance(plainRtf));
        QCOMPARE(ReadRtf(plainRtf).Text(), u"NaCl\nH2O"_s);
        QCOMPARE(BareHtml(WriteHtml(ReadStyledText(plain, TUnsetFont::Reader))),
                 u"<div><p>NaCl</p>\n<p>H2O</p></div>"_s);

        // Nor does the mark of an empty paragraph: it takes the reader's font as the text does.
        plain.setPlainText(u"NaCl\n\nH2O"_s);
        const QByteArray gapRtf = WriteRtf(ReadStyledText(plain, TUnsetFont::Reader));
        QVERIFY2(!gapRtf.contains("\\f0") && !gapRtf.contains("\\fs") && !gapRtf.contains("\\deff"),
                 gapRtf.constData());
        const TRtfDocument gap = ReadRtf(gapRtf);
        QVERIFY2(gap.Ok, qPrintable(gap.Error));
        QCOMPARE(gap.Paragraphs.size(), 3);
        QVERIFY(gap.Paragraphs[1].Runs.isEmpty());
        QCOMPARE(gap.Paragraphs[1].Mark.Font, QString());
    }

    // Several paragraphs state the white-space rule once, on a block around them; readers
    // inherit it, so tabs and runs of spaces stay in every paragraph. One paragraph carries it.
    void paragraphsShareTheWhiteSpaceRule_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("opening"); // what the fragment starts with
        QTest::newRow("one paragraph")
            << u"a\tb  c"_s << u"<p style=\"margin:0;white-space:pre-wrap\">"_s;
        QTest::newRow("several paragraphs")
            << u"a\tb  c\nH2O\n\n x\t"_s
            << u"<div style=\"white-space:pre-wrap\"><p style=\"margin:0\">"_s;
    }
    void paragraphsShareTheWhiteSpaceRule() {
        QFETCH(QString, text);
        QFETCH(QString, opening);
        QTextDocument doc;
        doc.setDefaultFont(BoxFont());
        doc.setPlainText(text);
        const QString html = WriteHtml(ReadStyledText(doc));
        QVERIFY2(html.contains(u"<!--StartFragment-->"_s + opening), qPrintable(html));
        QCOMPARE(html.count(u"white-space"_s), 1);
        QTextDocument reread;
        reread.setHtml(html);
        QCOMPARE(reread.toPlainText(), text);
        QCOMPARE(reread.blockCount(), doc.blockCount());
    }

    // Written on request, the forms are those written at once; the data keeps the document
    // alive, and lets it go with itself.
    void onRequestGivesTheSameForms_data() {
        QTest::addColumn<bool>("fontsLeftToReader");
        QTest::newRow("fonts named") << false;
        QTest::newRow("fonts left to the reader") << true;
    }
    void onRequestGivesTheSameForms() {
        QFETCH(bool, fontsLeftToReader);
        const TUnsetFont unset = fontsLeftToReader ? TUnsetFont::Reader : TUnsetFont::Document;
        auto doc = std::make_shared<QTextDocument>();
        doc->setDefaultFont(BoxFont());
        QTextCursor cursor(doc.get());
        QTextCharFormat sub;
        sub.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        sub.setForeground(QColor(0, 0, 255));
        cursor.insertText(u"Fe"_s);
        cursor.insertText(u"2"_s, sub);
        cursor.insertText(u"O"_s, QTextCharFormat());
        cursor.insertText(u"3 硫酸\tC:\\dir {13C}\u00A0x\u2028y"_s);
        cursor.insertBlock();
        cursor.insertText(u"H"_s);
        cursor.insertText(u"2"_s, sub);
        cursor.insertText(u"O"_s, QTextCharFormat());

        const std::unique_ptr<QMimeData> now(BuildRichTextMime(*doc, unset));
        std::unique_ptr<QMimeData> later(BuildRichTextMimeOnRequest(doc, unset));
        const std::weak_ptr<QTextDocument> watched = doc;
        doc.reset(); // the owner lets go: the data keeps the document
        QVERIFY(!watched.expired());

        QStringList formats = later->formats();
        QStringList expected = now->formats();
        formats.sort();
        expected.sort();
        QCOMPARE(formats, expected);
        QVERIFY(later->hasText() && later->hasHtml());
        QVERIFY(later->hasFormat(u"application/rtf"_s));
        QVERIFY(!later->hasFormat(u"image/png"_s));
        QCOMPARE(later->text(), now->text());
        QCOMPARE(later->html(), now->html());
        for (const QString& type : RichTextRtfTypes()) QCOMPARE(later->data(type), now->data(type));
        QCOMPARE(later->data(u"text/plain"_s), now->text().toUtf8());
        QCOMPARE(later->data(u"text/html"_s), now->html().toUtf8());
        QVERIFY(later->data(u"image/png"_s).isEmpty());

        later.reset();
        QVERIFY(watched.expired());
    }

    // Written a few paragraphs at a time, the forms are those written for the whole text: the
    // pages' line breaks, the shared white-space rule, the RTF's font and colour tables (a font
    // first met in a late piece, the default font of empty paragraphs met before it) and the
    // style numbers across pieces.
    void piecesGiveTheWholeForms_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("paragraphs");
        QTest::addColumn<bool>("fontsLeftToReader");
        for (const bool reader : {false, true}) {
            const char* mode = reader ? "fonts left to the reader" : "fonts named";
            for (const char* kind : {"empty", "one paragraph", "mixed"})
                for (const int size : {1, 2, 3, 1000})
                    QTest::addRow("%s, %d per piece, %s", kind, size, mode)
                        << QString::fromLatin1(kind) << size << reader;
        }
    }
    void piecesGiveTheWholeForms() {
        QFETCH(QString, kind);
        QFETCH(int, paragraphs);
        QFETCH(bool, fontsLeftToReader);
        const TUnsetFont unset = fontsLeftToReader ? TUnsetFont::Reader : TUnsetFont::Document;
        QTextDocument doc;
        doc.setDefaultFont(BoxFont());
        QTextCursor cursor(&doc);
        QTextCharFormat sub;
        sub.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        sub.setForeground(QColor(0, 0, 255));
        QTextCharFormat late; // a font and colour met only in the last paragraph
        late.setFontFamilies(QStringList{u"Liberation Serif"_s});
        late.setForeground(QColor(200, 0, 0));
        late.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        if (kind == u"one paragraph"_s) {
            cursor.insertText(u"H"_s);
            cursor.insertText(u"2"_s, sub);
            cursor.insertText(u"O 硫酸"_s, QTextCharFormat());
        } else if (kind == u"mixed"_s) {
            cursor.insertText(u"Fe"_s);
            cursor.insertText(u"2"_s, sub);
            cursor.insertText(u"O"_s, QTextCharFormat());
            cursor.insertText(u"3 \t{13C}"_s);
            cursor.insertBlock(); // empty: takes the default font's mark
            cursor.insertBlock();
            QTextBlockFormat centred;
            centred.setAlignment(Qt::AlignHCenter);
            cursor.setBlockFormat(centred);
            cursor.insertText(u"  two  spaces"_s, QTextCharFormat());
            cursor.insertBlock(QTextBlockFormat());
            cursor.insertText(u"Fe"_s, QTextCharFormat());
            cursor.insertText(u"3+"_s, late);
        }

        const TStyledText whole = ReadStyledText(doc, unset);
        THtmlPageWriter page(doc.blockCount() > 1);
        QString html = page.Open();
        TRtfDocumentWriter rtf(whole, ReadStyles(doc, unset));
        int pieces = 0;
        int read = 0;
        ReadStyledTextInPieces(doc, unset, paragraphs, [&](const TStyledText& piece) {
            ++pieces;
            read += static_cast<int>(piece.Paragraphs.size());
            QVERIFY(static_cast<int>(piece.Paragraphs.size()) <= paragraphs);
            html += page.Paragraphs(piece);
            rtf.Paragraphs(piece);
        });
        html += page.Close();
        QCOMPARE(read, static_cast<int>(whole.Paragraphs.size()));
        QCOMPARE(pieces, (doc.blockCount() + paragraphs - 1) / paragraphs);
        QCOMPARE(html, WriteHtml(whole));
        QCOMPARE(rtf.Finish(), WriteRtf(whole));
    }

    // A text longer than one piece of the clipboard data written on request.
    void onRequestLongTextGivesTheSameForms() {
        auto doc = std::make_shared<QTextDocument>();
        doc->setDefaultFont(BoxFont());
        QTextCursor cursor(doc.get());
        QTextCharFormat sub;
        sub.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        for (int i = 0; i < 2500; ++i) {
            if (i > 0) cursor.insertBlock();
            cursor.insertText(QString::number(i) + u". H"_s, QTextCharFormat());
            cursor.insertText(u"2"_s, sub);
            if (i == 2400) { // a new style far into the text
                QTextCharFormat bold;
                bold.setFontWeight(QFont::Bold);
                bold.setFontFamilies(QStringList{u"Liberation Serif"_s});
                cursor.insertText(u" 硫酸"_s, bold);
            }
        }
        const std::unique_ptr<QMimeData> now(BuildRichTextMime(*doc, TUnsetFont::Reader));
        const std::unique_ptr<QMimeData> later(BuildRichTextMimeOnRequest(doc, TUnsetFont::Reader));
        QCOMPARE(later->text(), now->text());
        QCOMPARE(later->html(), now->html());
        QCOMPARE(later->data(u"text/html"_s), now->html().toUtf8());
        for (const QString& type : RichTextRtfTypes()) QCOMPARE(later->data(type), now->data(type));
    }

    void mimeCarriesEveryForm() {
        const auto doc = Document(u"a\u00A0b\u2028c"_s);
        const std::unique_ptr<QMimeData> mime(BuildRichTextMime(*doc));
        QCOMPARE(mime->text(), u"a b\nc"_s);
        QCOMPARE(mime->html(), WriteHtml(ReadStyledText(*doc)));
        const QByteArray rtf = WriteRtf(ReadStyledText(*doc));
        QVERIFY(!rtf.isEmpty());
        const QStringList types = RichTextRtfTypes();
        for (const QString& type : {u"text/rtf"_s, u"text/richtext"_s, u"application/rtf"_s}) {
            QVERIFY(types.contains(type));
            QCOMPARE(mime->data(type), rtf);
        }
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(RichTextWritersTest)
#include "tst_richtextwriters.moc"
