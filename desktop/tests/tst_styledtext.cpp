// Reading a document into styled runs: every style resolved against the document's default
// font, equal styles shared and neighbouring runs of one style joined, ranges that start and
// end inside paragraphs, and what is left out.
#include "OffscreenTestMain.h"
#include "StyledText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

// Each run as "text[style]", paragraphs split by "|".
QString Describe(const TStyledText& text) {
    QStringList paragraphs;
    for (const TStyledParagraph& p : text.Paragraphs) {
        QString out;
        for (const TStyledRun& run : p.Runs)
            out += run.Text + u'[' + QString::number(run.Style) + u']';
        paragraphs << out;
    }
    return paragraphs.join(u'|');
}

// "NaCl" with "Cl" red, then a paragraph "H2O" with a subscript 2, then "KCl".
void Fill(QTextDocument& doc) {
    QTextCursor cursor(&doc);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    QTextCharFormat sub;
    sub.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    cursor.insertText(u"Na"_s);
    cursor.insertText(u"Cl"_s, red);
    cursor.insertBlock();
    cursor.insertText(u"H"_s, QTextCharFormat());
    cursor.insertText(u"2"_s, sub);
    cursor.insertText(u"O"_s, QTextCharFormat());
    cursor.insertBlock();
    cursor.insertText(u"KCl"_s, QTextCharFormat());
}

} // namespace

class StyledTextTest : public QObject {
    Q_OBJECT
private slots:
    void ranges_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("runs");
        QTest::addColumn<QString>("plain");
        // Positions: N0 a1 C2 l3 ¶4 H5 26 O7 ¶8 K9 C10 l11 (final mark 12).
        QTest::newRow("whole document")
            << 0 << 12 << u"Na[0]Cl[1]|H[0]2[2]O[0]|KCl[0]"_s << u"NaCl\nH2O\nKCl"_s;
        // Styles are numbered as the range meets them.
        QTest::newRow("inside one run") << 2 << 3 << u"C[0]"_s << u"C"_s;
        QTest::newRow("across paragraphs") << 3 << 6 << u"l[0]|H[1]"_s << u"l\nH"_s;
        QTest::newRow("a paragraph with its break") << 5 << 9 << u"H[0]2[1]O[0]|"_s << u"H2O\n"_s;
        QTest::newRow("empty range") << 6 << 6 << QString() << QString();
    }
    void ranges() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, runs);
        QFETCH(QString, plain);
        QTextDocument doc;
        Fill(doc);
        const TStyledText text = ReadStyledText(doc, from, to);
        QCOMPARE(Describe(text), runs);
        QCOMPARE(text.PlainText(), plain);
        // The whole document is the range up to its final paragraph mark.
        if (from == 0 && to == doc.characterCount() - 1)
            QCOMPARE(Describe(ReadStyledText(doc)), runs);
        // The plain text alone, read without the styles, is the same.
        QCOMPARE(ReadPlainText(doc, from, to), plain);
    }

    // Styles resolved against the default font: fragments whose formats differ only in what
    // the default gives anyway make one run.
    void equalStylesShareOneRun() {
        QTextDocument doc;
        QFont defaultFont(u"Liberation Serif"_s);
        defaultFont.setPointSize(11);
        doc.setDefaultFont(defaultFont);
        QTextCursor cursor(&doc);
        QTextCharFormat explicitDefault;
        explicitDefault.setFontFamilies({u"Liberation Serif"_s});
        explicitDefault.setFontPointSize(11);
        QTextCharFormat anchor; // a property that changes nothing the writers write
        anchor.setAnchor(true);
        cursor.insertText(u"a"_s);
        cursor.insertText(u"b"_s, explicitDefault);
        cursor.insertText(u"c"_s, anchor);
        const TStyledText text = ReadStyledText(doc);
        QCOMPARE(Describe(text), u"abc[0]"_s);
        QCOMPARE(text.Styles.size(), std::size_t(1));
        QCOMPARE(text.Styles[0].Families.value(0), u"Liberation Serif"_s);
        QCOMPARE(text.Styles[0].PointSize, 11.0);
        QCOMPARE(text.DefaultFamilies.value(0), u"Liberation Serif"_s);
    }

    void styleProperties() {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        QTextCharFormat f;
        QFont font;
        font.setFamilies({u"Courier New"_s, u"monospace"_s});
        font.setPixelSize(16);
        f.setFont(font);
        f.setFontWeight(QFont::DemiBold);
        f.setFontItalic(true);
        f.setFontUnderline(true);
        f.setFontStrikeOut(true);
        f.setForeground(QColor(1, 2, 3));
        f.setBackground(QColor(4, 5, 6));
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        cursor.insertText(u"x"_s, f);
        const TStyledText text = ReadStyledText(doc);
        QCOMPARE(text.Styles.size(), std::size_t(1));
        const TRunStyle& s = text.Styles[0];
        QCOMPARE(s.Families, QStringList({u"Courier New"_s, u"monospace"_s}));
        QCOMPARE(s.PointSize, 12.0); // 16 pixels at 96 per inch
        QVERIFY(s.Bold && s.Italic && s.Underline && s.StrikeOut);
        QCOMPARE(s.Colour, QColor(1, 2, 3));
        QCOMPARE(s.Background, QColor(4, 5, 6));
        QCOMPARE(s.Position, TRunStyle::TPosition::Super);

        // Nothing set: the reader's default colour, no background, normal position.
        QTextDocument plain;
        plain.setPlainText(u"y"_s);
        const TRunStyle& p = ReadStyledText(plain).Styles.at(0);
        QVERIFY(!p.Colour.isValid() && !p.Background.isValid() && !p.Bold);
        QCOMPARE(p.Position, TRunStyle::TPosition::Normal);
    }

    // Pictures and control characters have no place in the clipboard's text; tabs, line
    // breaks and no-break spaces have.
    void leftOutCharacters() {
        QTextDocument doc;
        QTextCursor(&doc).insertText(u"a\uFFFC\u0001b\tc\u2028d\u00A0e"_s);
        const TStyledText text = ReadStyledText(doc);
        QCOMPARE(text.Paragraphs.at(0).Runs.at(0).Text, u"ab\tc\u2028d\u00A0e"_s);
        QCOMPARE(text.PlainText(), u"ab\tc\nd e"_s);
        QCOMPARE(ReadPlainText(doc), u"ab\tc\nd e"_s);
        QTextDocument picture;
        QTextCursor(&picture).insertImage(QImage(4, 4, QImage::Format_RGB32));
        QVERIFY(ReadStyledText(picture).Paragraphs.at(0).Runs.empty());
    }

    void paragraphAlignmentAndTabs() {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        const QList<Qt::Alignment> alignments{Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                              Qt::AlignJustify, Qt::AlignCenter};
        for (int i = 0; i < alignments.size(); ++i) {
            QTextBlockFormat format;
            format.setAlignment(alignments[i]);
            if (i == 0) {
                cursor.setBlockFormat(format);
            } else {
                cursor.insertBlock(format);
            }
            cursor.insertText(u"p"_s);
        }
        QTextBlockFormat tabs;
        tabs.setTabPositions({QTextOption::Tab(120, QTextOption::RightTab),
                              QTextOption::Tab(40, QTextOption::LeftTab)});
        cursor.insertBlock(tabs);
        using A = TStyledParagraph::TAlign;
        const TStyledText text = ReadStyledText(doc);
        QList<A> read;
        for (const TStyledParagraph& p : text.Paragraphs) read << p.Align;
        QCOMPARE(read, QList<A>({A::Left, A::Center, A::Right, A::Justify, A::Center, A::Left}));
        const std::vector<TTabStop> stops{{30, TTabStop::TKind::Left},
                                          {90, TTabStop::TKind::Right}};
        QVERIFY(text.Paragraphs.back().TabStops == stops); // in points, in position order
        QVERIFY(text.Paragraphs.front().TabStops.empty());
    }

    // Left to the reader, a run names only the family and size its own format gives; read for
    // the screen, every run names the document's default where it has none of its own.
    void fontsLeftToTheReader_data() {
        QTest::addColumn<QString>("own"); // what the run's format sets
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<double>("pointSize");
        QTest::newRow("nothing") << u""_s << QStringList() << 0.0;
        QTest::newRow("colour only") << u"colour"_s << QStringList() << 0.0;
        QTest::newRow("bold only") << u"bold"_s << QStringList() << 0.0;
        QTest::newRow("family") << u"family"_s << QStringList{u"Liberation Serif"_s} << 0.0;
        QTest::newRow("point size") << u"points"_s << QStringList() << 14.0;
        QTest::newRow("pixel size") << u"pixels"_s << QStringList() << 15.0;
        QTest::newRow("whole font") << u"font"_s << QStringList{u"Liberation Sans"_s} << 9.0;
    }
    void fontsLeftToTheReader() {
        QFETCH(QString, own);
        QFETCH(QStringList, families);
        QFETCH(double, pointSize);
        QTextDocument doc;
        QFont defaultFont;
        defaultFont.setFamilies({u"Courier New"_s, u"monospace"_s});
        defaultFont.setPixelSize(16);
        doc.setDefaultFont(defaultFont);
        QTextCharFormat format;
        if (own == u"colour"_s) format.setForeground(QColor(255, 0, 0));
        if (own == u"bold"_s) format.setFontWeight(QFont::Bold);
        if (own == u"family"_s) format.setFontFamilies({u"Liberation Serif"_s});
        if (own == u"points"_s) format.setFontPointSize(14);
        if (own == u"pixels"_s) format.setProperty(QTextFormat::FontPixelSize, 20);
        if (own == u"font"_s) {
            QFont font(u"Liberation Sans"_s);
            font.setPointSize(9);
            format.setFont(font);
        }
        QTextCursor(&doc).insertText(u"H2O"_s, format);

        const TStyledText reader = ReadStyledText(doc, TUnsetFont::Reader);
        QCOMPARE(reader.Styles.size(), std::size_t(1));
        QCOMPARE(reader.Styles[0].Families, families);
        QCOMPARE(reader.Styles[0].PointSize, pointSize);
        QVERIFY(reader.DefaultFamilies.isEmpty());
        QCOMPARE(reader.Styles[0].Bold, own == u"bold"_s);
        QCOMPARE(reader.Styles[0].Colour.isValid(), own == u"colour"_s);

        // For the screen: what the text shows, every time.
        const TStyledText screen = ReadStyledText(doc);
        QCOMPARE(screen.Styles[0].Families, families.isEmpty() ? defaultFont.families() : families);
        QCOMPARE(screen.Styles[0].PointSize, pointSize > 0 ? pointSize : 12.0);
        QCOMPARE(screen.DefaultFamilies, defaultFont.families());
        // Whatever the range, the same.
        QCOMPARE(ReadStyledText(doc, 1, 2, TUnsetFont::Reader).Styles.at(0).Families, families);
    }

    void tabInterval() {
        QTextDocument doc;
        QCOMPARE(ReadStyledText(doc).TabInterval, 0.0); // Qt's own default
        QTextOption option = doc.defaultTextOption();
        option.setTabStopDistance(32);
        doc.setDefaultTextOption(option);
        QCOMPARE(ReadStyledText(doc).TabInterval, 24.0);
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(StyledTextTest)
#include "tst_styledtext.moc"
