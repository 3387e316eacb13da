// The about box "关于Zerafin": the name animation, the version and author links, the keys.
#include "AboutForm.h"
#include "DialogTestSupport.h"
#include "OffscreenTestMain.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <QTest>
#include <QTimer>

#include <memory>

// Each test gets a fresh box whose URL opener is replaced by a lambda. The lambda records the URL
// and returns openWorks_, so the tests can see what would be opened and can make opening fail
// without launching anything.
class AboutBoxTest : public QObject {
    Q_OBJECT
private:
    // The change-log path points into this empty directory. The file is missing until a test
    // writes it, so "no change log" is the starting case.
    QTemporaryDir dir_;
    std::unique_ptr<TAboutBox> box_;
    // Every URL the box tried to open, in order. Failed attempts are recorded too, because the
    // lambda appends before it returns.
    QList<QUrl> opened_;
    // The lambda hands this back to the box. false stands for there being no program for the URL,
    // and the tests then expect one message box instead.
    bool openWorks_ = true;

    // Replacing box_ destroys the previous box first. The lambda captures this, so the box must
    // not outlive the fixture; keeping it in a member that cleanup resets ensures that.
    void NewBox(const QString& changeLog) {
        box_ = std::make_unique<TAboutBox>(changeLog, [this](const QUrl& url) {
            opened_ << url;
            return openWorks_;
        });
    }

private slots:
    // init runs before every test function and every data row, so clicks and opener results never
    // leak from one test into the next.
    void init() {
        opened_.clear();
        openWorks_ = true;
        NewBox(dir_.filePath("ChangeLog.txt"));
    }
    void cleanup() { box_.reset(); }

    // For the seven-letter name the field is 2*(7-1)+1 = 13 characters wide. Tick k puts letter k
    // alone at column 2k: tick 0 gives "Z" plus 12 spaces, tick 6 gives "n" at column 12. Tick 7
    // shows the whole name and tick 8 starts over, a cycle of n + 1 = 8.
    void animationSteps() {
        QCOMPARE(box_->windowTitle(), QString("关于Zerafin"));
        QCOMPARE(box_->lblNameAnimation->text(), QString("Z")); // before the first tick
        const QStringList steps = {"Z            ", "  e          ", "    r        ",
                                   "      a      ", "        f    ", "          i  ",
                                   "            n", "Zerafin"};
        for (const QString& step : steps) {
            box_->AnimationTick();
            QCOMPARE(box_->lblNameAnimation->text(), step);
        }
        box_->AnimationTick(); // n + 1 ticks later it starts again
        QCOMPARE(box_->lblNameAnimation->text(), steps[0]);
    }

    // The 500 ms timer runs only while the box is visible. QTRY waits up to 3 s for a real tick.
    // Hiding stops the timer but keeps the step and the label, so showing again resumes the
    // animation rather than restarting it at "Z".
    void animationRunsWhileShownAndKeepsItsStep() {
        QCOMPARE(box_->animationTimer->interval(), 500);
        QVERIFY(!box_->animationTimer->isActive());
        box_->show();
        QVERIFY(box_->animationTimer->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(box_->Animation.Step() >= 1, 3000); // the timer really ticks
        box_->hide();
        QVERIFY(!box_->animationTimer->isActive());
        const int step = box_->Animation.Step();
        const QString shown = box_->lblNameAnimation->text();
        // Proves a tick actually changed the label, so the later equality means the label was kept
        // and not reset.
        QVERIFY(shown != "Z");
        box_->show();
        QCOMPARE(box_->Animation.Step(), step); // kept across showings
        QCOMPARE(box_->lblNameAnimation->text(), shown);
    }

    // With no change-log file, clicking the version does nothing and shows no message. qWait(50)
    // gives the answerer's 5 ms poll time to catch any box. Once the file exists its URL is
    // opened, and a failing opener gives exactly one message that names the file.
    void versionOpensTheChangeLog() {
        TMessageBoxAnswerer answerer;
        box_->show();
        QTest::mouseClick(box_->Version, Qt::LeftButton); // no file yet: nothing, silently
        QVERIFY(opened_.isEmpty());

        // An empty file is enough, because only its existence is checked.
        QFile changeLog(dir_.filePath("ChangeLog.txt"));
        QVERIFY(changeLog.open(QIODevice::WriteOnly));
        changeLog.close();
        QTest::mouseClick(box_->Version, Qt::LeftButton);
        QCOMPARE(opened_, QList<QUrl>({QUrl::fromLocalFile(dir_.filePath("ChangeLog.txt"))}));
        QCOMPARE(box_->Version->text(), QString("版本：6.5.0"));
        QCOMPARE(box_->Version->cursor().shape(), Qt::PointingHandCursor);
        QTest::qWait(50);
        QVERIFY(answerer.Shown.isEmpty());

        openWorks_ = false; // no program for text files
        QTest::mouseClick(box_->Version, Qt::LeftButton);
        QCOMPARE(answerer.Shown.size(), 1);
        QVERIFY(answerer.Shown[0].Text.contains("ChangeLog.txt"));
    }

    // The link becomes a mailto URL with a percent-encoded subject. The second comparison decodes
    // the query to check the subject text itself. If opening fails, one message box shows the
    // address instead.
    void authorLinkWritesAMail() {
        TMessageBoxAnswerer answerer;
        box_->show();
        QCOMPARE(box_->lblLink->text(), QString("Zerafin 开发组"));
        QCOMPARE(box_->lblLink->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(box_->lblLink, Qt::LeftButton);
        QCOMPARE(opened_.size(), 1);
        QCOMPARE(opened_[0].toString(QUrl::FullyEncoded),
                 QString("mailto:zerafin-dev@example.org?subject=%E5%85%B3%E4%BA%8EZerafin"));
        QCOMPARE(QUrl(opened_[0]).query(QUrl::FullyDecoded), QString("subject=关于Zerafin"));

        openWorks_ = false; // no mail program: the address is shown instead
        QTest::mouseClick(box_->lblLink, Qt::LeftButton);
        QCOMPARE(answerer.Shown.size(), 1);
        QVERIFY(answerer.Shown[0].Text.contains("zerafin-dev@example.org"));
    }

    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }
    void keys() {
        QFETCH(int, key);
        box_->show();
        QVERIFY(QTest::qWaitForWindowExposed(box_.get()));
        // Makes the box the active window so that focusWidget and the key clicks act as for the
        // window the user is in.
        QApplication::setActiveWindow(box_.get());
        QCOMPARE(box_->focusWidget(), static_cast<QWidget*>(box_->OKButton));
        QTest::keyClick(box_->OKButton, Qt::Key(key));
        QVERIFY(!box_->isVisible());
        QVERIFY(opened_.isEmpty());
    }

    // Tab cycles OK, Version, lblLink and back to OK. Space on Version opens the change log and
    // Return on lblLink opens the mail, giving two URLs. Return is taken by the link rather than
    // the default "确定", so the box stays visible.
    void linksWorkFromTheKeyboard() {
        QFile changeLog(dir_.filePath("ChangeLog.txt"));
        QVERIFY(changeLog.open(QIODevice::WriteOnly));
        changeLog.close();
        box_->show();
        QVERIFY(QTest::qWaitForWindowExposed(box_.get()));
        QApplication::setActiveWindow(box_.get());
        // After three presses the focus has wrapped back to OKButton, which is why the next Tab
        // lands on Version.
        QCOMPARE(TabStops(box_->OKButton, 3),
                 QStringList({"OKButton", "Version", "lblLink", "OKButton"}));
        QTest::keyClick(box_->OKButton, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box_->Version));
        QTest::keyClick(box_->Version, Qt::Key_Space);
        QTest::keyClick(box_->Version, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box_->lblLink));
        QTest::keyClick(box_->lblLink, Qt::Key_Return); // the link, not "确定"
        QCOMPARE(opened_.size(), 2);
        QCOMPARE(opened_[1].scheme(), QString("mailto"));
        QVERIFY(box_->isVisible());
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(AboutBoxTest)
#include "tst_aboutbox.moc"
