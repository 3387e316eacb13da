// The manual's search over a few small pages: terms found inside Chinese sentences, every term
// required, letter case ignored, ranking and snippets.
#include "HelpSearch.h"

#include <QGuiApplication>
#include <QTest>

// A QList<int> column in the test data needs a registered metatype.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Page 2 holds 结晶水 three times and page 0 once; page 1 holds GNOME three times.
const QList<TManualPage> Pages = {
    {QUrl("qthelp://m/a.html"), "写法", "空格和中间点都是非法字符；结晶水请用-连接。CuSO4-5H2O"},
    {QUrl("qthelp://m/b.html"), "桌面",
     "GNOME 默认没有通知区域。请安装 AppIndicator 扩展。GNOME GNOME"},
    {QUrl("qthelp://m/c.html"), "水", "结晶水，结晶水，还是结晶水。"},
};

} // namespace

class THelpSearchTest : public QObject {
    Q_OBJECT

private slots:
    void findsPages_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("pages"); // indexes into Pages, in the order listed
        // Three matches on page 2 rank it before page 0's single match; page 1 has none.
        QTest::newRow("inside a sentence, most matches first") << "结晶水" << QList<int>{2, 0};
        QTest::newRow("part of a word") << "晶水" << QList<int>{2, 0};
        QTest::newRow("letter case ignored") << "appINDICATOR" << QList<int>{1};
        // No page holds both terms, so no page is listed.
        QTest::newRow("every term needed") << "GNOME 结晶水" << QList<int>{};
        // The double blank is collapsed, leaving two terms that both stand on page 1.
        QTest::newRow("two terms on one page") << "GNOME  扩展" << QList<int>{1};
        QTest::newRow("formula with its signs") << "CuSO4-5H2O" << QList<int>{0};
        // Blanks and a tab leave no terms, so no hits.
        QTest::newRow("nothing typed") << " \t " << QList<int>{};
        QTest::newRow("not in the manual") << "同位素" << QList<int>{};
    }
    void findsPages() {
        QFETCH(QString, query);
        QFETCH(QList<int>, pages);
        const QList<TSearchHit> hits = SearchManual(Pages, query);
        QList<int> found;
        // Maps each hit back to its index in Pages by URL.
        for (const TSearchHit& hit : hits)
            for (int i = 0; i < Pages.size(); ++i)
                if (Pages[i].Url == hit.Url) found << i;
        QCOMPARE(found, pages);
    }

    void hitCarriesTitleCountAndSnippet() {
        const QList<TSearchHit> hits = SearchManual(Pages, "GNOME");
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits[0].Title, QString("桌面"));
        // The three occurrences of GNOME on page 1 are counted.
        QCOMPARE(hits[0].Matches, 3);
        // The match is at 0, so the snippet starts at the page's start, without a leading
        // ellipsis.
        QVERIFY(hits[0].Snippet.startsWith("GNOME 默认"));
        QVERIFY(hits[0].Snippet.endsWith("…")); // the page goes on
    }

    void pageReadFromItsHtml() {
        const TManualPage page = ReadManualPage(
            QUrl("qthelp://m/x.html"),
            "<html><head><title>错误信息</title><style>p { color: red; }</style></head>"
            "<body><h1>标题</h1><p>H<sub>2</sub>O &amp; 结晶水</p></body></html>");
        QCOMPARE(page.Title, QString("错误信息"));
        // The sub tags yield plain "H2O", and &amp; is decoded to "&".
        QVERIFY(page.Text.contains("H2O & 结晶水"));
        QVERIFY(!page.Text.contains("color")); // style sheets are no text
        QVERIFY(!page.Text.contains("<"));
    }
};

// QTEST_MAIN creates the application object before the slots run, and the page test's
// QTextDocument runs inside it.
QTEST_MAIN(THelpSearchTest)
#include "tst_helpsearch.moc"
