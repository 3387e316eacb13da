// Formatting of a formula in a rich text document.
#include "FormatDescription.h"
#include "FormulaFonts.h"
#include "FormulaRichText.h"
#include "OffscreenTestMain.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

QTextCharFormat Template() {
    return MakeRenderTemplate(FormulaFont(16));
}

} // namespace

class TestFormulaRichText : public QObject {
    Q_OBJECT
private slots:
    // The expected formats hold one letter per character: n plain, c count, i isotope and k
    // coefficient, as DescribeFormats gives them. For example, "{13C}O2" gives niinnnc: the brace,
    // C, closing brace and O are plain, 13 is an isotope and the final 2 is a count. Every line
    // break turns into "+" in the shown text, so a number that follows a break becomes a
    // coefficient, as it would after a written plus.
    void formats_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("formats");
        QTest::newRow("hydrate") << u"CuSO4·5H2O"_s << u"CuSO4·5H2O"_s << u"nnnncnkncn"_s;
        QTest::newRow("coefficient") << u"2H2O"_s << u"2H2O"_s << u"kncn"_s;
        QTest::newRow("isotope") << u"{13C}O2"_s << u"{13C}O2"_s << u"niinnnc"_s;
        QTest::newRow("group count") << u"(NH4)2SO4"_s << u"(NH4)2SO4"_s << u"nnncncnnc"_s;
        QTest::newRow("fraction") << u"C6H12O6.5"_s << u"C6H12O6.5"_s << u"ncnccnccc"_s;
        QTest::newRow("sum") << u"2NaCl+H2O"_s << u"2NaCl+H2O"_s << u"knnnnnncn"_s;
        QTest::newRow("letters only") << u"NaCl"_s << u"NaCl"_s << u"nnnn"_s;
        QTest::newRow("empty") << QString() << QString() << QString();
        // "\n", "\r\n" and U+2028 each become a single "+", so all three give the same text and
        // formats.
        QTest::newRow("two lines") << u"H2O\nNaCl"_s << u"H2O+NaCl"_s << u"ncnnnnnn"_s;
        QTest::newRow("CR LF is one break") << u"H2O\r\nNaCl"_s << u"H2O+NaCl"_s << u"ncnnnnnn"_s;
        QTest::newRow("line separator") << u"H2O\u2028NaCl"_s << u"H2O+NaCl"_s << u"ncnnnnnn"_s;
        QTest::newRow("number after a break is a coefficient")
            << u"H2\n3O"_s << u"H2+3O"_s << u"ncnkn"_s;
        // A break at the very end still turns into "+", leaving "H2O+" with nothing after it.
        QTest::newRow("trailing break") << u"H2O\n"_s << u"H2O+"_s << u"ncnn"_s;
        QTest::newRow("three lines") << u"A\nB\nC2"_s << u"A+B+C2"_s << u"nnnnnc"_s;
    }
    void formats() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, formats);
        QTextDocument document;
        QTextCursor(&document).insertText(text); // keeps U+2028 inside its line
        FormatFormulaRichText(document, Template());
        // The lines are joined into one block, so the break leaves no paragraph separator behind.
        QCOMPARE(document.blockCount(), 1);
        QCOMPARE(document.toPlainText(), shown);
        QCOMPARE(DescribeFormats(document), formats);
    }

    // Only the numbers reaching into the range are formatted, with the role their place in the
    // whole formula gives them; the rest takes the template, also where it was formatted before.
    void formatsOnlyARange_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("formats");
        // Indices in "H2O-H2O-H2O" run from 0 to 10. The range [4, 7) covers only the 2 at index
        // 5. The 2s at 1 and 9 go back to n, although the whole formula was formatted first.
        QTest::newRow("middle") << u"H2O-H2O-H2O"_s << 4 << 7 << u"nnnnncnnnnn"_s;
        QTest::newRow("first number") << u"H2O-H2O-H2O"_s << 1 << 2 << u"ncnnnnnnnnn"_s;
        QTest::newRow("between numbers") << u"H2O-H2O-H2O"_s << 2 << 5 << u"nnnnnnnnnnn"_s;
        // In "C12H22" the range [2, 3) holds only the "2" of "12", yet both digits become counts.
        // The "22" at 4 and 5 stays plain.
        QTest::newRow("a number reaching in is formatted whole")
            << u"C12H22"_s << 2 << 3 << u"nccnnn"_s;
        // The range [1, 3) covers "13" but not the "{" that makes it an isotope, so the role still
        // comes from the text before the range.
        QTest::newRow("role from outside the range") << u"{13C}O2"_s << 1 << 3 << u"niinnnn"_s;
        QTest::newRow("coefficient") << u"CuSO4-5H2O"_s << 6 << 7 << u"nnnnnnknnn"_s;
        // Positions refer to the joined text "H2+O2": [3, 5) covers "O2", so only the 2 at index 4
        // is a count.
        QTest::newRow("counted after joining lines") << u"H2\nO2"_s << 3 << 5 << u"nnnnc"_s;
        // An end past the text's length is accepted and formats everything.
        QTest::newRow("everything") << u"2H2O"_s << 0 << 100 << u"kncn"_s;
    }
    void formatsOnlyARange() {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, formats);
        QTextDocument document;
        QTextCursor(&document).insertText(text);
        // Formatting the whole formula first lets the test check that characters outside the range
        // lose their earlier roles.
        FormatFormulaRichText(document, Template()); // formatted whole before
        FormatFormulaRichTextRange(document, Template(), from, to);
        QCOMPARE(DescribeFormats(document), formats);
    }

    // Every character takes the template's font, also where the text had another look before.
    void templateReplacesEarlierFormatting() {
        QTextDocument document;
        QTextCursor cursor(&document);
        QTextCharFormat pasted;
        pasted.setFontWeight(QFont::Bold);
        pasted.setForeground(Qt::magenta);
        pasted.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        pasted.setFontFamilies({u"Liberation Serif"_s});
        // This is bold, magenta, raised and in a serif family, so any look that survived would
        // show up in the checks below.
        cursor.insertText(u"H2O"_s, pasted);
        FormatFormulaRichText(document, Template());
        QCOMPARE(DescribeFormats(document), u"ncn"_s);
        for (auto it = document.begin().begin(); !it.atEnd(); ++it) {
            const QFont font = it.fragment().charFormat().font();
            // The test expects FormulaFont(16) to give the Courier New family at 16 px.
            QCOMPARE(font.families().value(0), u"Courier New"_s);
            QCOMPARE(font.pixelSize(), 16);
            QVERIFY(!font.bold());
        }
    }

    // After an edit the roles are decided again: "2" was a count and becomes a coefficient.
    void reformatAfterEdit() {
        QTextDocument document;
        document.setPlainText(u"H2O"_s);
        FormatFormulaRichText(document, Template());
        QTextCursor cursor(&document);
        // Inserting "+" at position 1 gives "H+2O", so the 2 now follows a plus and is read as a
        // coefficient.
        cursor.setPosition(1);
        cursor.insertText(u"+"_s);
        FormatFormulaRichText(document, Template());
        QCOMPARE(DescribeFormats(document), u"nnkn"_s);
    }

    // The input box is formatted in place: its caret and selection must not move.
    void caretAndSelectionKept_data() {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::newRow("selection before the break") << 1 << 3;
        QTest::newRow("caret after the break") << 8 << 8;
        QTest::newRow("selection across the break") << 2 << 7;
    }
    void caretAndSelectionKept() {
        QFETCH(int, anchor);
        QFETCH(int, position);
        QTextEdit edit;
        // The break is at index 5. The "+" that replaces it takes up the same single position, so
        // every index keeps its meaning across the reformat.
        edit.setPlainText(u"CuSO4\n5H2O"_s);
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);
        FormatFormulaRichText(*edit.document(), Template());
        QCOMPARE(edit.toPlainText(), u"CuSO4+5H2O"_s);
        QCOMPARE(edit.textCursor().anchor(), anchor);
        QCOMPARE(edit.textCursor().position(), position);
    }

    // Ctrl+Z in the box takes back the whole rendering at once.
    void oneUndoStep() {
        QTextDocument document;
        document.setPlainText(u"H2O\nNaCl"_s);
        FormatFormulaRichText(document, Template());
        // A single undo brings back the two-line text, and none is left afterwards, so the whole
        // rendering was one step.
        QVERIFY(document.isUndoAvailable());
        document.undo();
        QCOMPARE(document.toPlainText(), u"H2O\nNaCl"_s);
        QVERIFY(!document.isUndoAvailable());
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(TestFormulaRichText)
#include "tst_formularichtext.moc"
