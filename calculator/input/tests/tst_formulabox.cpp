// The one-line formula box: short formulas formatted whole, long ones only around the view, the
// formatted part following the view without moving what is shown.
#include "FormatDescription.h"
#include "FormulaBox.h"
#include "FormulaFonts.h"
#include "FormulaRichText.h"
#include "OffscreenTestMain.h"

#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QTextCharFormat Template() {
    return MakeRenderTemplate(FormulaFont(16));
}

// A valid formula of the given length, with counts, coefficients and isotopes throughout.
QString FormulaOfLength(int length) {
    const QStringList parts = {u"CuSO4"_s, u"5H2O"_s, u"[Cu(NH3)4]"_s, u"{13C}O2"_s,
                               u"Ca3(PO4)2"_s};
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += (text.isEmpty() ? u""_s : u"-"_s) + parts[i % 5];
    return text.left(length);
}

// The formats every character would have with the whole formula rendered.
QString ReferenceFormats(const QString& text) {
    QTextDocument document;
    document.setPlainText(text);
    FormatFormulaRichText(document, Template());
    return DescribeFormats(document);
}

// The first and last character the box shows.
std::pair<int, int> ShownRange(const QTextEdit& box) {
    const QTextLayout* layout = box.document()->firstBlock().layout();
    const qreal left = box.horizontalScrollBar()->value() - layout->position().x();
    const QTextLine line = layout->lineAt(0);
    return {line.xToCursor(left, QTextLine::CursorOnCharacter),
            line.xToCursor(left + box.viewport()->width(), QTextLine::CursorOnCharacter)};
}

// A box that can also be painted the way Qt paints a text edit, to compare with.
class TComparedBox : public TFormulaBox {
public:
    bool qtPaints = false;
    QImage Shown(bool byQt) {
        qtPaints = byQt;
        const QImage image = viewport()->grab().toImage();
        qtPaints = false;
        return image;
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (qtPaints)
            QTextEdit::paintEvent(event);
        else
            TFormulaBox::paintEvent(event);
    }
};

struct TBoxFixture {
    TComparedBox box;
    TBoxFixture() {
        box.setFont(FormulaFont(16));
        box.setLineWrapMode(QTextEdit::NoWrap);
        box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box.resize(500, 40);
        box.show();
    }
    // The box's formats of the characters [from, to) against the whole rendering.
    void CompareFormats(const QString& text, int from, int to) {
        QCOMPARE(DescribeFormats(*box.document()).mid(from, to - from),
                 ReferenceFormats(text).mid(from, to - from));
    }
};

} // namespace

class TestFormulaBox : public QObject {
    Q_OBJECT
private slots:
    // Up to the window's size a formula is rendered exactly as FormatFormulaRichText does.
    void shortFormulasAreFormattedWhole_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("hydrate") << u"CuSO4-5H2O"_s;
        QTest::newRow("two lines") << u"H2O\nNaCl"_s;
        QTest::newRow("empty") << QString();
        QTest::newRow("longest formatted whole")
            << FormulaOfLength(2 * TFormulaBox::MinimumHalfWindow);
    }
    void shortFormulasAreFormattedWhole() {
        QFETCH(QString, text);
        TBoxFixture f;
        f.box.SetFormula(text, Template());
        QString joined = text;
        joined.replace(u'\n', u'+');
        QCOMPARE(f.box.toPlainText(), joined);
        QCOMPARE(DescribeFormats(*f.box.document()), ReferenceFormats(joined));
        QCOMPARE(f.box.FormattedRange(), std::make_pair(0, int(joined.size())));
    }

    // A long formula has only the part around the caret formatted, and that part covers what
    // the box shows, wherever the caret is.
    void longFormulasAreFormattedAroundTheView_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("caret");
        QTest::newRow("20,000, caret at the end") << 20000 << 20000;
        QTest::newRow("20,000, caret at the start") << 20000 << 0;
        QTest::newRow("200,000, caret in the middle") << 200000 << 100000;
    }
    void longFormulasAreFormattedAroundTheView() {
        QFETCH(int, length);
        QFETCH(int, caret);
        TBoxFixture f;
        const QString text = FormulaOfLength(length);
        f.box.setPlainText(text);
        QTextCursor cursor = f.box.textCursor();
        cursor.setPosition(caret);
        f.box.setTextCursor(cursor);
        f.box.Render(Template());

        const auto [from, to] = f.box.FormattedRange();
        QVERIFY2(to - from <= 8000, qPrintable(u"%1..%2"_s.arg(from).arg(to)));
        QVERIFY(from <= caret && caret <= to);
        const auto [first, last] = ShownRange(f.box);
        QVERIFY(from <= first && last <= to);
        f.CompareFormats(text, from, to);
        // Outside the formatted part (and the numbers reaching into it) everything keeps the
        // template.
        const QString formats = DescribeFormats(*f.box.document());
        const int edge = 8;
        QCOMPARE(formats.left(std::max(0, from - edge)), QString(std::max(0, from - edge), u'n'));
        QCOMPARE(formats.mid(to + edge), QString(std::max(0, length - to - edge), u'n'));
        QCOMPARE(f.box.textCursor().position(), caret);
    }

    // Moving the view (the caret going home, a scroll) brings the formatted part along; the
    // characters shown stay where they were on screen.
    void theFormattedPartFollowsTheView() {
        TBoxFixture f;
        const QString text = FormulaOfLength(20000);
        f.box.SetFormula(text, Template());
        f.box.moveCursor(QTextCursor::End);
        const auto atEnd = f.box.FormattedRange();
        QVERIFY(atEnd.second == text.size());

        f.box.moveCursor(QTextCursor::Start);
        QCOMPARE(f.box.horizontalScrollBar()->value(), 0);
        QCOMPARE(f.box.FormattedRange().first, 0);
        f.CompareFormats(text, 0, ShownRange(f.box).second);

        QScrollBar* bar = f.box.horizontalScrollBar();
        for (int step : {bar->maximum() / 3, bar->maximum() / 2, bar->maximum() / 5}) {
            const QTextLayout* layout = f.box.document()->firstBlock().layout();
            const int shownFirst = layout->lineAt(0).xToCursor(step - layout->position().x(),
                                                               QTextLine::CursorOnCharacter);
            bar->setValue(step);
            const auto [first, last] = ShownRange(f.box);
            const auto [from, to] = f.box.FormattedRange();
            QVERIFY(from <= first && last <= to);
            f.CompareFormats(text, first, last);
            // The character that stood at the left edge before the move still stands there.
            QCOMPARE(ShownRange(f.box).first, shownFirst);
        }
    }

    // A long formula's box paints only what it shows, and that looks exactly as Qt paints it:
    // the same glyphs in the same places and colours, the selection included.
    void paintsWhatQtWouldPaint_data() {
        QTest::addColumn<double>("scroll");  // share of the scroll range
        QTest::addColumn<int>("selectFrom"); // -1: no selection
        QTest::addColumn<int>("selectTo");
        QTest::newRow("start") << 0.0 << -1 << -1;
        QTest::newRow("a third in") << 1.0 / 3 << -1 << -1;
        QTest::newRow("end") << 1.0 << -1 << -1;
        QTest::newRow("end, part selected") << 1.0 << 19960 << 19990;
        QTest::newRow("start, selection running out of view") << 0.0 << 10 << 15000;
    }
    void paintsWhatQtWouldPaint() {
        QFETCH(double, scroll);
        QFETCH(int, selectFrom);
        QFETCH(int, selectTo);
        TBoxFixture f;
        f.box.SetFormula(FormulaOfLength(20000), Template());
        if (selectFrom >= 0) {
            QTextCursor cursor = f.box.textCursor();
            cursor.setPosition(selectFrom);
            cursor.setPosition(selectTo, QTextCursor::KeepAnchor);
            f.box.setTextCursor(cursor);
        }
        QScrollBar* bar = f.box.horizontalScrollBar();
        bar->setValue(qRound(bar->maximum() * scroll));
        QVERIFY(f.box.FormattedRange().second - f.box.FormattedRange().first < 20000);
        const QImage own = f.box.Shown(false);
        const QImage byQt = f.box.Shown(true);
        if (own != byQt) {
            own.save(u"formulabox-own.png"_s);
            byQt.save(u"formulabox-qt.png"_s);
        }
        QVERIFY2(own == byQt, "see formulabox-own.png and formulabox-qt.png");
    }

    // The box's own caret blinks as Qt's does, and shows again at once after a key.
    void caretOfALongFormulaBlinks() {
        TBoxFixture f;
        QApplication::setActiveWindow(&f.box);
        f.box.setFocus();
        QTRY_VERIFY(f.box.hasFocus());
        f.box.SetFormula(FormulaOfLength(20000), Template());
        f.box.moveCursor(QTextCursor::End);
        const QRect caret = f.box.cursorRect();
        const auto caretDrawn = [&] {
            const QImage image = f.box.viewport()->grab().toImage();
            const QColor text = f.box.palette().color(QPalette::Text);
            for (int y = caret.top(); y <= caret.bottom(); ++y)
                if (image.pixelColor(caret.left(), y) == text) return true;
            return false;
        };
        QVERIFY(caretDrawn());
        QTRY_VERIFY_WITH_TIMEOUT(!caretDrawn(), 3000);
        QTest::keyClick(&f.box, Qt::Key_End);
        QVERIFY(caretDrawn());
        QTRY_VERIFY_WITH_TIMEOUT(!caretDrawn(), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(caretDrawn(), 3000);
    }

    // A wider box shows more, so more of the formula is formatted.
    void wideningTheBoxWidensTheFormattedPart() {
        TBoxFixture f;
        const QString text = FormulaOfLength(50000);
        f.box.SetFormula(text, Template());
        f.box.moveCursor(QTextCursor::End);
        f.box.resize(3000, 40);
        const auto [first, last] = ShownRange(f.box);
        const auto [from, to] = f.box.FormattedRange();
        QVERIFY(from <= first && last <= to);
        f.CompareFormats(text, first, last);
    }

    // Copying as rich text takes the whole formula rendered, not the box's partial formats.
    void renderedDocumentIsWhole() {
        TBoxFixture f;
        const QString text = FormulaOfLength(20000);
        f.box.SetFormula(text, Template());
        f.box.moveCursor(QTextCursor::End);
        const std::unique_ptr<QTextDocument> rendered = f.box.RenderedDocument();
        QCOMPARE(rendered->toPlainText(), text);
        QCOMPARE(DescribeFormats(*rendered), ReferenceFormats(text));
    }

    // Copying a selection of a long formula takes it rendered whole, also what is out of view.
    void copiedSelectionIsRenderedWhole() {
        TBoxFixture f;
        const QString text = FormulaOfLength(20000);
        f.box.SetFormula(text, Template());
        f.box.moveCursor(QTextCursor::End);
        QTextCursor cursor = f.box.textCursor();
        cursor.setPosition(5);
        cursor.setPosition(15005, QTextCursor::KeepAnchor);
        f.box.setTextCursor(cursor);
        f.box.copy();
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(copied->text(), text.mid(5, 15000));
        QTextDocument pasted;
        pasted.setHtml(copied->html());
        QCOMPARE(DescribeFormats(pasted), ReferenceFormats(text).mid(5, 15000));
    }

    // Text typed after rendering starts in the template, whatever stood before the caret.
    void typingStartsInTheTemplate() {
        TBoxFixture f;
        f.box.SetFormula(u"H2"_s, Template());
        f.box.moveCursor(QTextCursor::End);
        f.box.Render(Template());
        QCOMPARE(f.box.currentCharFormat().verticalAlignment(), QTextCharFormat::AlignNormal);
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(TestFormulaBox)
#include "tst_formulabox.moc"
