// The formatting pass over the documented examples: the vertical alignment of every character of
// the result, the marks deleted, and the font, size and colour of every character kept.

#include "DocumentCopy.h"
#include "FakeShims.h"
#include "FormulaPass.h"
#include "FormulaScan.h"
#include "OffscreenTestMain.h"
#include "PelbarMain.h"
#include "RichFixture.h"
#include "RichTextBox.h"

#include <QTextDocument>

using namespace RichFixture;

class FormatPassTest : public QObject {
    Q_OBJECT
private slots:
    void alignsEveryCharacter_data();
    void alignsEveryCharacter();
    // Reuses the rows of alignsEveryCharacter, so every example is checked for looks as well as
    // for alignment.
    void keepsFontsAndColours_data() { alignsEveryCharacter_data(); }
    void keepsFontsAndColours();
    void resetsOnlyRaisedOrLoweredNumbers();
    void windowPassTwiceGivesSameResult();
    void emptyAndMarkOnlyTexts();
    void documentCopyKeepsEveryFormat_data();
    void documentCopyKeepsEveryFormat();
};

// Each row gives the source and optional per-character source alignments. It also gives the text
// expected once the marks are deleted, and one mark per result character, with '\n' at paragraph
// breaks.
void FormatPassTest::alignsEveryCharacter_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("sourceAlign"); // empty: all normal
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("marks");

    // clang-format off
    QTest::newRow("H2SO4")          << "H2SO4" << "" << "H2SO4" << "._.._";
    QTest::newRow("hydrate")        << "5CuSO4·5H2O" << "" << "5CuSO4·5H2O" << "....._..._.";
    // The backquote raises what follows it and is then deleted: five source characters give four,
    // and the last two are superscript.
    QTest::newRow("Fe mark 3+")     << "Fe`3+" << "" << "Fe3+" << "..^^";
    QTest::newRow("SO4 mark 2-")    << "SO4`2-" << "" << "SO42-" << ".._^^";
    QTest::newRow("(NH4)2SO4")      << "(NH4)2SO4" << "" << "(NH4)2SO4" << "..._._.._";
    QTest::newRow("1.5 mol")        << "1.5 mol" << "" << "1.5 mol" << ".......";
    QTest::newRow("isotope {13C}")  << "{13C}O2" << "" << "{13C}O2" << "......_";
    // Three backquotes in a row give the same result as one.
    QTest::newRow("several marks")  << "Ca```2+" << "" << "Ca2+" << "..^^";
    QTest::newRow("mark before sign alone") << "Cl`-" << "" << "Cl-" << "..^";
    QTest::newRow("mark before letter")     << "Na`Cl2" << "" << "NaCl2" << "...._";
    // Only the sign right after the mark is raised; the 2 after it stays on the baseline.
    QTest::newRow("mark before sign and digit") << "Fe`+2" << "" << "Fe+2" << "..^.";
    // The raised run takes in the whole decimal 2.5 and the sign after it, then stops at the
    // letter x.
    QTest::newRow("mark before decimal")    << "Fe`2.5+x" << "" << "Fe2.5+x" << "..^^^^.";
    QTest::newRow("mark at the end")        << "H2O`" << "" << "H2O" << "._.";
    // A mark raises a digit even when the character before it is a number.
    QTest::newRow("mark after a number")    << "2`3" << "" << "23" << ".^";
    QTest::newRow("line starts with a number") << "NaCl\n2H2O" << "" << "NaCl\n2H2O" << "....\n.._.";
    // U+2028 breaks the line inside one paragraph; the digit after it is not lowered, though it
    // follows Cl.
    QTest::newRow("line separator resets")  << "Cl\u20282" << "" << "Cl\u20282" << "....";
    QTest::newRow("after > ] }")            << "a>2 [b]3 {c}4" << "" << "a>2 [b]3 {c}4" << ".._...._...._";
    // The whole decimal 2.5 after C is lowered: three subscript characters.
    QTest::newRow("decimal after formula")  << "C2.5H" << "" << "C2.5H" << ".___.";
    QTest::newRow("Chinese around formula") << "硫酸H2SO4。" << "" << "硫酸H2SO4。" << "..._.._.";
    // A full-width digit is not lowered after H.
    QTest::newRow("full-width digits")      << "H２O" << "" << "H２O" << "...";
    // The 5 arrives raised; as a plain number in parentheses it is set back to the baseline.
    QTest::newRow("raised plain number reset") << "x (5)" << "...^." << "x (5)" << ".....";
    // The lowered 5 after E is kept as a formula number, and the raised + is left as it came.
    QTest::newRow("lowered formula number kept") << "E5 n+" << "._..^" << "E5 n+" << "._..^";
    // Only numbers are reset: a raised asterisk keeps its superscript.
    QTest::newRow("raised non-digit untouched") << "a*b" << ".^." << "a*b" << ".^.";
    // A point belongs to a number only when a digit follows it: a full stop stays on the baseline.
    QTest::newRow("point: 2.")              << "2." << "" << "2." << "..";
    QTest::newRow("point: Fig.")            << "Fig." << "" << "Fig." << "....";
    QTest::newRow("point: 1.5")             << "1.5" << "" << "1.5" << "...";
    QTest::newRow("point: C1.5H3")          << "C1.5H3" << "" << "C1.5H3" << ".___._";
    QTest::newRow("point: H2O.")            << "H2O." << "" << "H2O." << "._..";
    QTest::newRow("point: pH 7.4")          << "pH 7.4" << "" << "pH 7.4" << "......";
    QTest::newRow("point: Ca3(PO4)2.")      << "Ca3(PO4)2." << "" << "Ca3(PO4)2." << ".._..._._.";
    QTest::newRow("point: sentence")        << "Add H2SO4. Then" << "" << "Add H2SO4. Then" << "....._.._......";
    // Only the 2 is lowered; the 5 after the two points stays on the baseline.
    QTest::newRow("point: two points")      << "H2O..5" << "" << "H2O..5" << "._....";
    QTest::newRow("point: leading .5")      << "C.5H" << "" << "C.5H" << ".__.";
    // With a plain point, 4.5 is read as one decimal subscript, unlike the row with a centre dot.
    QTest::newRow("point: hydrate reading") << "CuSO4.5H2O" << "" << "CuSO4.5H2O" << "....___._.";
    QTest::newRow("point: after a mark")    << "Fe`3." << "" << "Fe3." << "..^.";
    QTest::newRow("point: mark, decimal")   << "Fe`2.5." << "" << "Fe2.5." << "..^^^.";
    // clang-format on
}

void FormatPassTest::alignsEveryCharacter() {
    QFETCH(QString, source);
    QFETCH(QString, sourceAlign);
    QFETCH(QString, result);
    QFETCH(QString, marks);
    QTextDocument doc;
    Fill(doc, source, sourceAlign);
    RunPass(doc);
    QCOMPARE(PlainText(doc), result);
    QCOMPARE(Marks(doc), marks);
}

void FormatPassTest::keepsFontsAndColours() {
    QFETCH(QString, source);
    QFETCH(QString, sourceAlign);
    QTextDocument doc;
    Fill(doc, source, sourceAlign);
    RunPass(doc);
    // Map every kept source character to its place in the result: only marks are deleted.
    int position = 0;
    for (int i = 0; i < source.size(); ++i) {
        // A deleted mark has no place in the result, so position does not advance for it.
        if (source[i] == FormulaChars::Mark) continue;
        // A '\n' takes one position (the paragraph separator) but has no look to compare.
        if (source[i] != u'\n') {
            const QTextCharFormat want = Look(i);
            const QTextCharFormat got = FormatAt(doc, position);
            QCOMPARE(got.fontFamilies(), want.fontFamilies());
            QCOMPARE(got.fontPointSize(), want.fontPointSize());
            QCOMPARE(got.fontWeight(), want.fontWeight());
            QCOMPARE(got.fontItalic(), want.fontItalic());
            QCOMPARE(got.foreground().color(), want.foreground().color());
        }
        ++position;
    }
    // characterCount includes one final paragraph separator. Minus that, the count must equal
    // every kept source character, so nothing was added or lost.
    QCOMPARE(position, doc.characterCount() - 1);
}

void FormatPassTest::resetsOnlyRaisedOrLoweredNumbers() {
    // A partly raised plain number becomes baseline throughout; the marks show the edit merged
    // no other property into its neighbours.
    QTextDocument doc;
    // In "123" the 1 is normal, the 2 raised and the 3 lowered; the whole number ends up on the
    // baseline.
    Fill(doc, QStringLiteral("v 123 w"), QStringLiteral("...^_.."));
    RunPass(doc);
    QCOMPARE(Marks(doc), QStringLiteral("......."));
    // Position 3 is the formerly raised 2: its colour is still Look(3), so the reset changed only
    // its alignment.
    QCOMPARE(FormatAt(doc, 3).foreground().color(), Look(3).foreground().color());
}

void FormatPassTest::windowPassTwiceGivesSameResult() {
    TFakeClipboardWatch watch;
    TFakeTrayProbe tray;
    TFakeBalloons balloons;
    TFakeAppActivity activity;
    // The fakes stand in for the clipboard, tray, balloons and activity, so the window runs
    // without a real desktop.
    TPelbar window({&watch, &tray, &balloons, &activity});
    const QString source = QStringLiteral("Fe`3+ and SO4`2- in Fe2(SO4)3\n2H2O, 1.5 mol {13C}O2");
    // Fill writes straight into the source box's document, with the three looks.
    Fill(*window.reSource->document(), source);

    window.btnFormatClick();
    const QString text1 = window.reTarget->toPlainText();
    const QString marks1 = Marks(*window.reTarget->document());
    const QString html1 = window.reTarget->document()->toHtml();
    // The second click must give the same text, marks and HTML as the first, so the result is not
    // formatted a second time.
    window.btnFormatClick();
    QCOMPARE(window.reTarget->toPlainText(), text1);
    QCOMPARE(Marks(*window.reTarget->document()), marks1);
    QCOMPARE(window.reTarget->document()->toHtml(), html1);

    // The same as the pass on its own; the source is untouched.
    QTextDocument direct;
    Fill(direct, source);
    RunPass(direct);
    QCOMPARE(text1, direct.toPlainText());
    QCOMPARE(marks1, Marks(direct));
    // After both clicks, the source box still holds its text unchanged, backquote marks included.
    QCOMPARE(window.reSource->toPlainText(), source);
    QVERIFY(window.reSource->toPlainText().contains(u'`'));
}

void FormatPassTest::emptyAndMarkOnlyTexts() {
    // Empty text, marks only, and paragraph breaks only: the marks are deleted and everything else
    // is unchanged.
    for (const QString& text : {QString(), QStringLiteral("```"), QStringLiteral("\n\n")}) {
        QTextDocument doc;
        Fill(doc, text);
        RunPass(doc);
        QCOMPARE(PlainText(doc), QString(text).remove(u'`'));
    }
}

// The pass works on a copy of the source: the copy has every format of the source (characters,
// paragraphs, the document's font and tab interval, an empty document's typing format) and no
// undo history, which for a long text would take several times its memory.
void FormatPassTest::documentCopyKeepsEveryFormat_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("plain text in the box's font") << "plain";
    QTest::newRow("fonts, colours, alignment, tab stops, line breaks") << "rich";
    QTest::newRow("empty, with a chosen font for typing") << "empty";
}

void FormatPassTest::documentCopyKeepsEveryFormat() {
    QFETCH(QString, kind);
    QTextDocument source;
    QFont font(QStringLiteral("Liberation Mono"));
    font.setPixelSize(16);
    source.setDefaultFont(font);
    QTextOption option = source.defaultTextOption();
    option.setTabStopDistance(72);
    source.setDefaultTextOption(option);
    // Each kind sets a different format, on top of the shared default font and tab interval, that
    // the copy must reproduce.
    if (kind == u"plain") {
        source.setPlainText(QStringLiteral("Fe2(SO4)3\tx\n\n1.5 mol"));
    } else if (kind == u"rich") {
        Fill(source, QStringLiteral("Fe`3+ SO4\nH2O\u2028CO2"),
             QStringLiteral("..^^^......_...._"));
        QTextCursor cursor(&source);
        QTextBlockFormat block;
        block.setAlignment(Qt::AlignRight);
        block.setTabPositions({QTextOption::Tab(40, QTextOption::RightTab)});
        // Applied at the first block only, so the copy must keep a block format that differs
        // between paragraphs.
        cursor.setBlockFormat(block);
    } else {
        QTextCharFormat typing;
        typing.setFontFamilies({QStringLiteral("Liberation Serif")});
        typing.setFontPointSize(20);
        typing.setForeground(QColor(0x10, 0x20, 0xD0));
        // In an empty document the block char format is the format used for the first typed
        // characters.
        QTextCursor(&source).setBlockCharFormat(typing);
    }
    // Undo is switched on in the source, so the checks that the copy has no undo steps and undo
    // off mean something.
    source.setUndoRedoEnabled(true);

    QTextDocument copy;
    CopyDocumentInto(source, copy);
    // The HTML comparison covers the character and block formats of every character at once.
    QCOMPARE(copy.toHtml(), source.toHtml());
    QCOMPARE(Marks(copy), Marks(source));
    QCOMPARE(copy.defaultFont(), source.defaultFont());
    QCOMPARE(copy.defaultTextOption().tabStopDistance(), 72.0);
    QCOMPARE(QTextCursor(&copy).blockCharFormat(), QTextCursor(&source).blockCharFormat());
    QCOMPARE(copy.availableUndoSteps(), 0);
    QVERIFY(!copy.isUndoRedoEnabled());
}

DESKTOP_OFFSCREEN_TEST_MAIN(FormatPassTest)
#include "tst_formatpass.moc"
