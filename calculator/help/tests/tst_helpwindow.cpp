// The help window over the real compiled manual, on the offscreen platform: contents, index,
// full-text search, links, one reused window, and a manual that is missing, broken or moved.
#include "HelpBrowser.h"
#include "HelpWindow.h"
#include "OffscreenTestMain.h"

#include <QFile>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Path of the compiled manual, given by the build as a macro; the tests open it directly or copy
// it elsewhere.
const QString Manual = QStringLiteral(ZERAFIN_MANUAL_FILE);

// The top-level entry's children, as the contents tree lists them.
QList<QHelpContentItem*> Chapters(QHelpEngine& engine) {
    QList<QHelpContentItem*> chapters;
    // The first row of the contents model is taken as the manual's one top entry. It can be absent
    // until the contents have been listed, and then an empty list comes back, which is what Shown
    // waits on.
    QHelpContentItem* top =
        engine.contentModel()->contentItemAt(engine.contentModel()->index(0, 0));
    if (!top) return chapters;
    for (int i = 0; i < top->childCount(); ++i) chapters << top->child(i);
    return chapters;
}

} // namespace

// Each test builds its own window over a collection file kept in cache_. init empties cache_
// before every test, so no test sees a manual registered by an earlier one.
class THelpWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir cache_;
    // Owns the window under test. Open replaces it, and init and cleanup release it, so a window
    // never outlives its test.
    std::unique_ptr<THelpWindow> window_;

    // Builds a window on the given manual, the compiled one by default, with its collection file
    // under the temporary cache. Assigning to window_ destroys any window an earlier call made.
    THelpWindow& Open(const QString& manual = Manual) {
        window_ = std::make_unique<THelpWindow>(manual, cache_.filePath("help/Zerafin.qhc"));
        return *window_;
    }

    // Loaded and shown, with its contents listed.
    THelpWindow& Shown() {
        THelpWindow& window = Open();
        QString error;
        // This uses qFatal rather than QVERIFY because the verify macros return from the function,
        // which a helper returning a reference cannot do.
        if (!window.ShowHelp(&error)) qFatal("%s", qPrintable(error));
        // The contents may still be empty when ShowHelp returns. qWaitFor polls while processing
        // events, for up to 20 seconds, until at least one chapter is listed.
        if (!QTest::qWaitFor([&] { return !Chapters(*window.Engine()).isEmpty(); }, 20000))
            qFatal("the manual's contents were never listed");
        return window;
    }

private slots:
    void init() {
        window_.reset();
        QVERIFY(cache_.isValid());
        // This removes the collection file together with everything else in the cache, so each
        // test registers the manual afresh.
        QDir(cache_.path()).removeRecursively();
    }
    void cleanup() { window_.reset(); }

    void opensAtTheStartPage() {
        THelpWindow& window = Shown();
        QCOMPARE(window.windowTitle(), QString("Zerafin帮助"));
        QVERIFY(window.isVisible());
        // The source must be exactly the start page's URL, not merely a page with the same text.
        QCOMPARE(window.rePage->source(), window.StartPage());
        QVERIFY(window.rePage->toPlainText().contains("化学式的写法"));
        // The style sheet and the pages come out of the compiled manual, not from the disk.
        QVERIFY(!window.Engine()
                     ->fileData(QUrl("qthelp://zerafin.manual/manual/manual.css"))
                     .isEmpty());
    }

    void oneWindowRestoredAndRaised() {
        THelpWindow& window = Shown();
        QHelpEngine* engine = window.Engine();
        // The window first leaves the start page, so the checks below can tell whether a second
        // ShowHelp navigated back to it.
        window.rePage->setSource(QUrl("qthelp://zerafin.manual/manual/keys.html"));
        window.showMinimized();
        QString error;
        QVERIFY(window.ShowHelp(&error));
        QVERIFY(!window.isMinimized());
        QVERIFY(window.isVisible());
        // Neither reloaded nor sent back to the start: the reader keeps the page.
        QCOMPARE(window.Engine(), engine);
        QCOMPARE(window.rePage->source().fileName(), QString("keys.html"));
    }

    void everyChapterOfTheContentsShowsItsPage() {
        THelpWindow& window = Shown();
        const QList<QHelpContentItem*> chapters = Chapters(*window.Engine());
        const QStringList titles = [&] {
            QStringList list;
            for (auto* item : chapters) list << item->title();
            return list;
        }();
        // Titles are checked by membership, not position, so the chapters may be reordered or
        // added to; only these seven must be present.
        for (const char* expected :
             {"错误信息及处理方法", "原子量与基团缩写", "各窗口的按键", "剪贴板监视与简易模式",
              "Pelbar：化学式下标", "设置文件与桌面环境", "命令行工具 zerafin-calc"})
            QVERIFY2(titles.contains(expected), expected);

        auto* tree = window.Engine()->contentWidget();
        QHelpContentModel* model = window.Engine()->contentModel();
        const QModelIndex top = model->index(0, 0);
        // The model's row count under the top entry must match the helper's list, so each row
        // below maps to one chapter.
        QCOMPARE(model->rowCount(top), chapters.size());
        for (int row = 0; row < chapters.size(); ++row) {
            QHelpContentItem* chapter = chapters[row];
            // The tree's current index decides which entry Return opens, just as after a keyboard
            // user's arrow moves.
            tree->setCurrentIndex(model->index(row, 0, top));
            // The page is cleared first, so the text length checked below can only come from this
            // key press, not from the previous chapter.
            window.rePage->clear();
            QTest::keyClick(tree, Qt::Key_Return);
            QCOMPARE(window.rePage->source(), chapter->url());
            // More than 100 characters after trimming rules out a page that loaded empty or with
            // only a heading.
            QVERIFY2(window.rePage->toPlainText().trimmed().size() > 100,
                     qPrintable(chapter->title()));
        }
    }

    // Each row holds a keyword typed into the index, the page file it must open, and a text that
    // page must contain.
    void indexFindsAKeyword_data() {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("text");
        QTest::newRow("Wayland") << "Wayland"
                                 << "desktop.html"
                                 << "QT_QPA_PLATFORM=xcb";
        QTest::newRow("settings file") << "设置文件"
                                       << "desktop.html"
                                       << "~/.config/Zerafin/Zerafin.INI";
        QTest::newRow("weight sets") << "原子量"
                                     << "weights.html"
                                     << "最高丰度精确值";
        QTest::newRow("command line") << "zerafin-calc"
                                      << "calc.html"
                                      << "--isotopes";
        QTest::newRow("Pelbar marks") << "上标"
                                      << "pelbar.html"
                                      << "反引号";
    }
    void indexFindsAKeyword() {
        QFETCH(QString, keyword);
        QFETCH(QString, page);
        QFETCH(QString, text);
        THelpWindow& window = Shown();
        // The index model fills on its own, apart from the contents that Shown waits for, so the
        // test waits for it before typing.
        QTRY_VERIFY(window.Engine()->indexModel()->rowCount() > 0);
        // The index is taken to be tab 1, and the search tests use tab 2.
        window.tabNavigation->setCurrentIndex(1);
        window.edIndex->setText(keyword); // as typed (the test keyboard knows no Chinese)
        // Return in the index field is what opens a page; the test checks only the page that ends
        // up shown.
        QTest::keyClick(window.edIndex, Qt::Key_Return);
        QCOMPARE(window.rePage->source().fileName(), page);
        QVERIFY(window.rePage->toPlainText().contains(text));
    }

    void searchFindsTextInsideChineseSentences_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("page"); // the first hit's
        // selected is the text the browser must have selected on the first hit's page. Both sides
        // are lowercased, so the case-insensitive row can expect mixed case.
        QTest::addColumn<QString>("selected");
        QTest::newRow("a word inside a sentence") << "结晶水"
                                                  << "ZerafinHelp.html"
                                                  << "结晶水";
        QTest::newRow("two terms, both on the page") << "GNOME 扩展"
                                                     << "desktop.html"
                                                     << "GNOME";
        QTest::newRow("letter case ignored") << "appindicator"
                                             << "desktop.html"
                                             << "AppIndicator";
        QTest::newRow("a message text") << "尖括号错误"
                                        << "errors.html"
                                        << "尖括号错误";
    }
    void searchFindsTextInsideChineseSentences() {
        QFETCH(QString, query);
        QFETCH(QString, page);
        QFETCH(QString, selected);
        THelpWindow& window = Shown();
        window.tabNavigation->setCurrentIndex(2);
        window.edSearch->setText(query);
        QTest::keyClick(window.edSearch, Qt::Key_Return);
        // The count label must agree with the list's own length. For example, with 3 hits the
        // label must carry 3.
        QVERIFY(window.lstResults->count() > 0);
        QCOMPARE(window.lblSearchCount->text(),
                 QString("找到 %1 页：").arg(window.lstResults->count()));
        // The first item is taken before Return, and the URL it stores under Qt::UserRole must be
        // the page then shown.
        QListWidgetItem* first = window.lstResults->item(0);
        QTest::keyClick(window.lstResults, Qt::Key_Return); // the current row: the first hit
        QCOMPARE(window.rePage->source().fileName(), page);
        QCOMPARE(first->data(Qt::UserRole).toUrl(), window.rePage->source());
        // The place found is selected in the page.
        QCOMPARE(window.rePage->textCursor().selectedText().toLower(), selected.toLower());
    }

    void searchWithoutHitsSaysSo() {
        THelpWindow& window = Shown();
        // The search tab is not selected here, because key clicks reach the field directly
        // whichever tab is current.
        window.edSearch->setText("不存在的词语");
        QTest::keyClick(window.edSearch, Qt::Key_Return);
        QCOMPARE(window.lstResults->count(), 0);
        QCOMPARE(window.lblSearchCount->text(), QString("没有找到。"));
        // A query of spaces only must empty the label instead of reporting no hits, so blank input
        // counts as no search at all.
        window.edSearch->setText("   ");
        QTest::keyClick(window.edSearch, Qt::Key_Return);
        QCOMPARE(window.lblSearchCount->text(), QString());
    }

    // Every link and every contents entry of the manual leads to a page of it, and to an anchor
    // that page has.
    void linksAndAnchorsOfTheManualResolve() {
        THelpWindow& window = Shown();
        QHelpEngine& engine = *window.Engine();
        // This covers every HTML file registered under the manual's namespace, with no filter
        // attributes. Requiring at least 8 catches a manual compiled with most pages left out.
        const QList<QUrl> files = engine.files("zerafin.manual", QString(), "html");
        QVERIFY(files.size() >= 8);
        // Collects the id attributes of a page by matching a regex over its raw HTML. Only id
        // counts as an anchor here, so an anchor made with name= alone would fail the check.
        auto anchorsOf = [&](const QUrl& page) {
            const QString html = QString::fromUtf8(engine.fileData(page));
            QStringList ids;
            static const QRegularExpression id(QStringLiteral("\\bid=\"([^\"]+)\""));
            for (auto it = id.globalMatch(html); it.hasNext();) ids << it.next().captured(1);
            return ids;
        };
        // from names the linking page or contents entry, so a failure shows where the bad link
        // sits. The page part must have data in the engine, and any fragment must be one of that
        // page's ids.
        auto check = [&](const QUrl& target, const QString& from) {
            QUrl page = target;
            page.setFragment(QString());
            QVERIFY2(!engine.fileData(page).isEmpty(),
                     qPrintable(from + " -> " + target.toString()));
            if (target.hasFragment())
                QVERIFY2(anchorsOf(page).contains(target.fragment()),
                         qPrintable(from + " -> " + target.toString()));
        };
        static const QRegularExpression href(QStringLiteral("\\bhref=\"([^\"]+)\""));
        for (const QUrl& file : files) {
            const QString html = QString::fromUtf8(engine.fileData(file));
            for (auto it = href.globalMatch(html); it.hasNext();) {
                const QUrl link(it.next().captured(1));
                if (!link.scheme().isEmpty()) continue; // web and mail links leave the manual
                // Relative links are resolved against the linking file's qthelp URL. For example,
                // weights.html#sets from a page in manual/ becomes the manual/weights.html page
                // with fragment sets.
                check(file.resolved(link), file.fileName());
            }
        }
        // This is a std::function so the lambda can call itself while descending the contents
        // tree. The top entry itself is checked as well as every descendant.
        std::function<void(QHelpContentItem*)> walk = [&](QHelpContentItem* item) {
            check(item->url(), item->title());
            for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
        };
        walk(engine.contentModel()->contentItemAt(engine.contentModel()->index(0, 0)));
    }

    // Readers see command names as plain text: the underlined letters of menus and buttons
    // ("(&S)") mean nothing on a page.
    void pagesNameCommandsWithoutAcceleratorMarks() {
        THelpWindow& window = Shown();
        QHelpEngine& engine = *window.Engine();
        // Matches an open parenthesis, an ampersand, one word character and a close parenthesis,
        // such as "(&S)". It is applied to the text ReadManualPage extracts, not to the raw HTML.
        static const QRegularExpression mark(QStringLiteral("\\(&\\w\\)"));
        for (const QUrl& file : engine.files("zerafin.manual", QString(), "html")) {
            const TManualPage page = ReadManualPage(file, engine.fileData(file));
            QVERIFY2(!page.Text.contains(mark), qPrintable(file.fileName()));
            // Every page must also yield a non-empty title.
            QVERIFY2(!page.Title.isEmpty(), qPrintable(file.fileName()));
        }
    }

    void linksLeavingTheManualGoToTheDesktop_data() {
        QTest::addColumn<QString>("link");
        // external tells whether the link must leave through ExternalLinkClicked instead of
        // opening in the browser.
        QTest::addColumn<bool>("external");
        QTest::newRow("another page") << "weights.html#sets" << false;
        QTest::newRow("web") << "https://example.org/zerafin" << true;
        QTest::newRow("mail") << "mailto:zerafin-dev@example.org" << true;
    }
    void linksLeavingTheManualGoToTheDesktop() {
        QFETCH(QString, link);
        QFETCH(bool, external);
        THelpWindow& window = Shown();
        QSignalSpy leaving(window.rePage, &THelpBrowser::ExternalLinkClicked);
        const QUrl start = window.rePage->source();
        // Emitting anchorClicked acts as a user's click. Resolving against the current page leaves
        // the absolute web and mail URLs unchanged and turns the relative one into a manual URL.
        emit window.rePage->anchorClicked(start.resolved(QUrl(link)));
        QCOMPARE(leaving.count(), external ? 1 : 0);
        if (external) {
            // An external link must leave the browser on its page and hand the URL out exactly as
            // given.
            QCOMPARE(window.rePage->source(), start);
            QCOMPARE(leaving[0][0].toUrl(), QUrl(link));
        } else {
            QCOMPARE(window.rePage->source(), start.resolved(QUrl(link)));
        }
    }

    void aManualThatCannotBeReadIsReported_data() {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << "找不到帮助文件";
        QTest::newRow("not a manual") << QByteArray("<html>not compiled</html>") << "已损坏";
    }
    void aManualThatCannotBeReadIsReported() {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString path = cache_.filePath("bad/Zerafin.qch");
        if (!content.isEmpty()) {
            QDir().mkpath(cache_.filePath("bad"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The QFile closes when it goes out of scope at the end of this block, so the bytes
            // are on disk before the window opens the path.
            file.write(content);
        }
        THelpWindow& window = Open(path);
        QString error;
        // A manual that cannot be read must fail ShowHelp, name the path in the message, leave the
        // window hidden and leave no engine behind.
        QVERIFY(!window.ShowHelp(&error));
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY(error.contains(path));
        QVERIFY(!window.isVisible());
        QVERIFY(!window.Engine());
    }

    // The build tree's program and the installed one share the user's collection: the manual
    // found now is the one shown, also when the other copy is gone.
    void aMovedManualIsRegisteredAgain() {
        // Both copies sit in folders outside cache_, while both windows share cache_'s collection
        // file, so the second window starts with the first copy still registered.
        QTemporaryDir other;
        const QString first = other.filePath("first/Zerafin.qch");
        const QString second = other.filePath("second/Zerafin.qch");
        QDir().mkpath(other.filePath("first"));
        QDir().mkpath(other.filePath("second"));
        QVERIFY(QFile::copy(Manual, first));
        QVERIFY(QFile::copy(Manual, second));
        QString error;
        // Load is enough here, since the checks need the engine and the page, not a visible
        // window.
        QVERIFY2(Open(first).Load(&error), qPrintable(error));
        // The first window is destroyed before its file is deleted, so the collection still names
        // the first copy when the second window opens.
        window_.reset();
        QVERIFY(QFile::remove(first));

        THelpWindow& window = Open(second);
        QVERIFY2(window.Load(&error), qPrintable(error));
        // The collection must now name the second copy, not the deleted one.
        QCOMPARE(window.Engine()->documentationFileName("zerafin.manual"), second);
        QVERIFY(window.rePage->toPlainText().contains("化学式的写法"));
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(THelpWindowTest)
#include "tst_helpwindow.moc"
