// Painting of formulas in list items and grid cells.
#include "FormulaFonts.h"
#include "FormulaItemDelegate.h"
#include "FormulaPainter.h"
#include "OffscreenTestMain.h"

#include <QImage>
#include <QListWidget>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

enum TInk { Blue, Red, Green, Dark, Yellow, InkCount };

// The ink class of a pixel drawn on white (or black, for yellow), with room for antialiasing.
int InkOf(QRgb p) {
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    if (b >= 150 && r <= 110 && g <= 110) return Blue;
    if (r >= 150 && g <= 110 && b <= 110) return Red;
    if (g >= 70 && r <= 90 && b <= 90 && g - std::max(r, b) >= 40) return Green;
    if (r >= 120 && g >= 120 && b <= 60 && std::abs(r - g) <= 40) return Yellow;
    if (std::max({r, g, b}) <= 110 && std::max({r, g, b}) - std::min({r, g, b}) <= 30) return Dark;
    return -1;
}

struct TInkMap {
    QRect Box[InkCount];
    int Count[InkCount] = {};
    QRect Any;
};

// Boxes of each ink within the columns [left, right) of the image.
TInkMap ReadInk(const QImage& image, int left = 0, int right = -1) {
    if (right < 0) right = image.width();
    TInkMap map;
    for (int y = 0; y < image.height(); ++y)
        for (int x = left; x < right; ++x) {
            const int ink = InkOf(image.pixel(x, y));
            if (ink < 0) continue;
            ++map.Count[ink];
            map.Box[ink] |= QRect(x, y, 1, 1);
            map.Any |= QRect(x, y, 1, 1);
        }
    return map;
}

QPalette PlainPalette() {
    QPalette palette;
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 0));
    return palette;
}

QImage Draw(const QString& text, const QRect& rect, QSize size = QSize(320, 60),
            bool highlighted = false, int* estimate = nullptr) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(highlighted ? Qt::black : Qt::white);
    QPainter painter(&image);
    const int e = DrawFormulaRuns(painter, rect, text, highlighted, PlainPalette());
    if (estimate) *estimate = e;
    return image;
}

int Advance(int pixelSize, const QString& text) {
    return QFontMetrics(FormulaFont(pixelSize)).horizontalAdvance(text);
}

} // namespace

class TestFormulaPainter : public QObject {
    Q_OBJECT
private slots:
    void estimate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("water") << u"H2O"_s << 28;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("letters only") << u"NaCl"_s << 40;
        QTest::newRow("coefficient is normal width") << u"2H2O"_s << 38;
        QTest::newRow("isotope") << u"{13C}O2"_s << 64;
        QTest::newRow("fraction") << u"C6H12O6.5"_s << 30 + 48;
    }
    void estimate() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        int drawn = -1;
        Draw(text, QRect(0, 0, 320, 27), QSize(320, 27), false, &drawn);
        QCOMPARE(drawn, expected);
        QCOMPARE(EstimateFormulaRuns(text), expected);
    }

    // Which colours appear: blue counts, red isotope numbers, green coefficients, dark letters.
    void colours_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blue");
        QTest::addColumn<bool>("red");
        QTest::addColumn<bool>("green");
        QTest::addColumn<bool>("dark");
        QTest::newRow("counts") << u"H2O"_s << true << false << false << true;
        QTest::newRow("coefficient") << u"2H2O"_s << true << false << true << true;
        QTest::newRow("isotope") << u"{13C}O2"_s << true << true << false << true;
        QTest::newRow("letters only") << u"NaCl"_s << false << false << false << true;
        QTest::newRow("number only") << u"25"_s << false << false << true << false;
        QTest::newRow("empty draws nothing") << QString() << false << false << false << false;
    }
    void colours() {
        QFETCH(QString, text);
        QFETCH(bool, blue);
        QFETCH(bool, red);
        QFETCH(bool, green);
        QFETCH(bool, dark);
        const TInkMap ink = ReadInk(Draw(text, QRect(0, 0, 320, 27)));
        QCOMPARE(ink.Count[Blue] > 0, blue);
        QCOMPARE(ink.Count[Red] > 0, red);
        QCOMPARE(ink.Count[Green] > 0, green);
        QCOMPARE(ink.Count[Dark] > 0, dark);
    }

    // Counts sit lower and isotope numbers higher than the letters beside them.
    void countsLoweredIsotopesRaised() {
        const QImage image = Draw(u"{13C}O2"_s, QRect(0, 0, 320, 27));
        const int c = 1 + Advance(18, u"{"_s) + Advance(14, u"13"_s);
        const int o = c + Advance(18, u"C}"_s);
        const TInkMap letterC = ReadInk(image, c, c + Advance(18, u"C"_s));
        const TInkMap letterO = ReadInk(image, o, o + Advance(18, u"O"_s));
        const TInkMap all = ReadInk(image);
        QVERIFY(all.Box[Red].center().y() < letterC.Box[Dark].center().y());
        QVERIFY(all.Box[Red].top() < letterC.Box[Dark].top());
        QVERIFY(all.Box[Blue].center().y() > letterO.Box[Dark].center().y());
        QVERIFY(all.Box[Blue].bottom() > letterO.Box[Dark].bottom());
        // Small runs are smaller.
        QVERIFY(all.Box[Blue].height() < letterO.Box[Dark].height());
    }

    // Letters and isotope numbers hang from the rectangle's top, counts from its bottom.
    void positionsFollowTheRectangle() {
        const QString text = u"{13C}O2"_s;
        const TInkMap base = ReadInk(Draw(text, QRect(0, 0, 200, 27)));
        const TInkMap moved = ReadInk(Draw(text, QRect(10, 20, 200, 27)));
        const TInkMap taller = ReadInk(Draw(text, QRect(0, 0, 200, 40)));
        for (int ink : {Blue, Red, Dark})
            QCOMPARE(moved.Box[ink], base.Box[ink].translated(10, 20));
        QCOMPARE(taller.Box[Dark], base.Box[Dark]);
        QCOMPARE(taller.Box[Red], base.Box[Red]);
        QCOMPARE(taller.Box[Blue], base.Box[Blue].translated(0, 13));
        QVERIFY(base.Any.left() >= 1); // drawing starts 1 px in
    }

    // The documented geometry, drawn by hand: normal runs with their top 4 px below the cell's
    // top, isotope numbers 3 px below it, counts 17 px above the cell's lower edge; each run
    // starts where the previous one ended, the first 1 px in.
    void matchesTheDocumentedGeometry() {
        const QRect cell(7, 5, 300, 27);
        const QImage drawn = Draw(u"2{13C}O2"_s, cell);

        QImage expected(drawn.size(), QImage::Format_RGB32);
        expected.fill(Qt::white);
        QPainter painter(&expected);
        const QFont normal = FormulaFont(18);
        const QFont small = FormulaFont(14);
        const int bottom = cell.top() + cell.height();
        struct TPart {
            QString Text;
            const QFont* Font;
            QColor Colour;
            int Top;
        };
        const TPart parts[] = {
            {u"2"_s, &normal, QColor(0, 128, 0), cell.top() + 4},
            {u"{"_s, &normal, Qt::black, cell.top() + 4},
            {u"13"_s, &small, QColor(255, 0, 0), cell.top() + 3},
            {u"C}O"_s, &normal, Qt::black, cell.top() + 4},
            {u"2"_s, &small, QColor(0, 0, 255), bottom - 17},
        };
        int x = cell.left() + 1;
        for (const TPart& part : parts) {
            painter.setFont(*part.Font);
            painter.setPen(part.Colour);
            painter.drawText(x, part.Top + painter.fontMetrics().ascent(), part.Text);
            x += painter.fontMetrics().horizontalAdvance(part.Text);
        }
        painter.end();
        QCOMPARE(drawn, expected);
    }

    // Nothing is drawn outside the cell, however long the text.
    void clippedToTheRectangle() {
        const QRect cell(5, 5, 40, 27);
        const TInkMap ink = ReadInk(Draw(u"CuSO4·5H2O{13C}"_s, cell, QSize(200, 60)));
        QVERIFY(!ink.Any.isEmpty());
        QVERIFY2(cell.contains(ink.Any), qPrintable(u"ink outside the cell"_s));
    }

    // Runs outside what can be painted are left out, which must not change what is painted: a
    // long formula scrolled off to the left in a narrow image shows the same pixels as the same
    // part of it drawn unscrolled in a wide one.
    void longFormulaDrawnOnlyWhereVisible_data() {
        QTest::addColumn<int>("scrolled");
        QTest::newRow("unscrolled") << 0;
        QTest::newRow("scrolled by 300 px") << 300;
        QTest::newRow("scrolled by 2,000 px") << 2000;
    }
    void longFormulaDrawnOnlyWhereVisible() {
        QFETCH(int, scrolled);
        QString text;
        while (text.size() < 5000) text += u"2{13C}O2-Ca3(PO4)2-"_s;
        const QImage narrow = Draw(text, QRect(-scrolled, 0, 60000, 27), QSize(320, 27));
        const QImage wide = Draw(text, QRect(0, 0, 60000, 27), QSize(scrolled + 320, 27));
        QCOMPARE(narrow, wide.copy(scrolled, 0, 320, 27));
        QVERIFY(ReadInk(narrow).Count[Blue] > 0);
    }

    // The highlighted look uses the highlighted-text colour for every run.
    void highlightedLook() {
        const TInkMap ink =
            ReadInk(Draw(u"2{13C}O2"_s, QRect(0, 0, 320, 27), QSize(320, 27), true));
        QVERIFY(ink.Count[Yellow] > 0);
        QCOMPARE(ink.Count[Blue], 0);
        QCOMPARE(ink.Count[Red], 0);
        QCOMPARE(ink.Count[Green], 0);
    }

    // A candidate list: items 27 px high, the first grey, the next white, the selected one in the
    // highlight colour, and the estimates reported to the owner.
    void delegateInAList() {
        QListWidget list;
        list.addItems({u"2H2O"_s, u"{13C}O2"_s, u"NaCl"_s, u"H2O"_s});
        auto* delegate = new TFormulaItemDelegate(&list);
        int widest = 0;
        int reports = 0;
        delegate->SetEstimateCallback([&](int estimate) {
            widest = std::max(widest, estimate);
            ++reports;
        });
        list.setItemDelegate(delegate);
        list.resize(240, 160);
        list.setCurrentRow(2);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QImage image = list.viewport()->grab().toImage();

        for (int row = 0; row < list.count(); ++row)
            QCOMPARE(list.visualItemRect(list.item(row)).height(), 27);
        const auto backgroundOf = [&](int row) {
            const QRect r = list.visualItemRect(list.item(row));
            return QColor(image.pixel(r.right() - 20, r.center().y()));
        };
        // The window surface may round colours by one unit.
        const auto near = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
                   std::abs(a.blue() - b.blue()) <= 2;
        };
        const QPalette palette = list.palette();
        QVERIFY(near(backgroundOf(0), QColor(245, 245, 245)));
        QVERIFY(near(backgroundOf(1), palette.color(QPalette::Active, QPalette::Base)));
        QVERIFY(near(backgroundOf(2), palette.color(QPalette::Active, QPalette::Highlight)));
        QVERIFY(near(backgroundOf(3), palette.color(QPalette::Active, QPalette::Base)));
        QVERIFY(!near(palette.color(QPalette::Active, QPalette::Base), QColor(245, 245, 245)));

        // The formula's colours reach the screen.
        const QRect second = list.visualItemRect(list.item(1));
        const TInkMap ink = ReadInk(image.copy(second));
        QVERIFY(ink.Count[Red] > 0);
        QVERIFY(ink.Count[Blue] > 0);

        QVERIFY(reports >= list.count());
        QCOMPARE(widest, 64);
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(TestFormulaPainter)
#include "tst_formulapainter.moc"
