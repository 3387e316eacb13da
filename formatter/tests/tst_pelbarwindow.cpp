// The window's behaviour with the desktop faked: texts and layout, the busy state during a pass,
// pasting and copying through the (in-process) clipboard, the automatic processing and its
// conditions, the tray menu, hiding and showing, and the font choice.

#include "FakeShims.h"
#include "OffscreenTestMain.h"
#include "PelbarMain.h"
#include "PelbarTexts.h"
#include "RichFixture.h"
#include "RichTextBox.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <memory>

using namespace PelbarTexts;
using namespace RichFixture;

namespace {

// A text of about `bytes` characters of prose and formulas, long enough for a pass to take a while.
QString LongText(int bytes) {
    const QString line =
        QStringLiteral("The salt CuSO4·5H2O and (NH4)2SO4 give Fe`3+ at 1.5 mol/L.\n");
    QString text;
    while (text.size() < bytes) text += line;
    return text;
}

QClipboard* Clipboard() {
    return QGuiApplication::clipboard();
}

// What the clipboard offers as HTML; empty when it offers nothing at all.
QString ClipboardHtml() {
    const QMimeData* mime = Clipboard()->mimeData();
    return mime ? mime->html() : QString();
}

} // namespace

class PelbarWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void controlsCarryTheirTexts();
    void boxesShareTheWidth_data();
    void boxesShareTheWidth();
    void autoCheckSetsIconsAndHint();
    void passDisablesControlsAndKeepsProcessingEvents();
    void caretGoesToEndUnlessUserPlacedIt();
    void longTextBalloon_data();
    void longTextBalloon();
    void pasteTakesHtmlElsePlainText();
    void clearEmptiesOnlyTheSource();
    void copyGivesRichTextWithoutFinalMark();
    void automaticProcessingFormatsCopiedText();
    void automaticProcessingStartsNothing_data();
    void automaticProcessingStartsNothing();
    void changeDuringPassIsRefusedAndPassResultWins();
    void popupMenuFollowsWindowAndCheckBox();
    void closeHidesToTrayOrMinimises_data();
    void closeHidesToTrayOrMinimises();
    void minimiseHidesToTray();
    void maximisedWindowComesBackMaximised();
    void secondStartShowsHiddenWindow();
    void usageBalloon();
    void fontChoiceKeepsColoursAndAlignment();

private:
    FakeClipboardWatch* watch = nullptr;
    FakeTrayProbe* tray = nullptr;
    FakeBalloons* balloons = nullptr;
    FakeAppActivity* activity = nullptr;
    std::unique_ptr<TPelbar> w;
};

void PelbarWindowTest::init() {
    watch = new FakeClipboardWatch;
    tray = new FakeTrayProbe;
    balloons = new FakeBalloons;
    activity = new FakeAppActivity;
    w = std::make_unique<TPelbar>(PelbarShims{watch, tray, balloons, activity});
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    Clipboard()->clear();
}

void PelbarWindowTest::cleanup() {
    w.reset();
    delete watch;
    delete tray;
    delete balloons;
    delete activity;
}

void PelbarWindowTest::controlsCarryTheirTexts() {
    QCOMPARE(w->windowTitle(), QStringLiteral("Pelbar"));
    QCOMPARE(w->Label1->text(), QStringLiteral("源文字"));
    QVERIFY(w->Label3->text().contains(QStringLiteral("使用说明")));
    QCOMPARE(w->Label2->text(), QStringLiteral("格式化后"));
    QCOMPARE(w->btnPaste->text(), QStringLiteral("从剪贴板粘贴"));
    QCOMPARE(w->btnClear->text(), QStringLiteral("清除（左）"));
    QCOMPARE(w->btnFont->text(), QStringLiteral("字体..."));
    QCOMPARE(w->btnFormat->text(), QStringLiteral("格式化！"));
    QCOMPARE(w->chkAuto->text(), QStringLiteral("自动处理剪贴板内容"));
    QCOMPARE(w->btnCopy->text(), QStringLiteral("复制到剪贴板"));
    QVERIFY(w->chkAuto->isChecked()); // on at every start
    QCOMPARE(w->X1->text(), QStringLiteral("退出(&X)"));
    QCOMPARE(w->N2->text(), QStringLiteral("自动处理剪贴板内容"));
    QCOMPARE(w->PopupMenu1->defaultAction(), w->N1);
    QVERIFY(w->reTarget->isReadOnly());
    QVERIFY(!w->reSource->isReadOnly());
    QVERIFY(!w->reSource->tabChangesFocus());
    for (RichTextBox* box : {w->reSource, w->reTarget}) {
        QCOMPARE(box->lineWrapMode(), QTextEdit::NoWrap);
        QCOMPARE(box->font().families().value(0), QStringLiteral("Courier New"));
        QCOMPARE(box->font().pixelSize(), 16);
    }
    QCOMPARE(w->minimumSize(), QSize(724, 216));
    QCOMPARE(w->TrayIcon1->toolTip(), QStringLiteral("Pelbar\n自动处理剪贴板内容 - 允许"));
    QVERIFY(w->TrayIcon1->contextMenu() == w->PopupMenu1);
}

void PelbarWindowTest::boxesShareTheWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("smallest") << 724 << 216;
    QTest::newRow("odd width") << 1001 << 500;
    QTest::newRow("wide") << 1600 << 900;
}

void PelbarWindowTest::boxesShareTheWidth() {
    QFETCH(int, width);
    QFETCH(int, height);
    w->resize(width, height);
    QCOMPARE(w->size(), QSize(width, height));
    const QRect src = w->reSource->geometry();
    const QRect dst = w->reTarget->geometry();
    QCOMPARE(src.width(), (width - 24) / 2);
    QCOMPARE(dst.width(), src.width());
    QCOMPARE(dst.left(), src.left() + src.width() + 8);
    QCOMPARE(src.top(), dst.top());
    QCOMPARE(src.height(), dst.height());
    QVERIFY(src.height() > 50);
    // Every control inside the window, the buttons below the boxes and clear of each other.
    const QList<QWidget*> row{w->btnPaste, w->btnClear, w->btnFont, w->btnFormat};
    for (QWidget* c : {static_cast<QWidget*>(w->Label1), static_cast<QWidget*>(w->Label3),
                       static_cast<QWidget*>(w->Label2), static_cast<QWidget*>(w->chkAuto),
                       static_cast<QWidget*>(w->btnCopy), row[0], row[1], row[2], row[3]})
        QVERIFY2(w->rect().contains(c->geometry()), qPrintable(c->objectName()));
    for (int i = 0; i + 1 < row.size(); ++i)
        QVERIFY(row[i]->geometry().right() < row[i + 1]->geometry().left());
    QVERIFY(w->btnFormat->geometry().right() <= src.right());
    QVERIFY(w->btnPaste->geometry().top() > src.bottom());
    QVERIFY(w->chkAuto->geometry().right() < w->btnCopy->geometry().left());
    QVERIFY(w->Label3->geometry().right() <= src.right());
}

void PelbarWindowTest::autoCheckSetsIconsAndHint() {
    QCOMPARE(w->TrayIcon1->icon().cacheKey(), w->Image1.cacheKey());
    QCOMPARE(w->windowIcon().cacheKey(), w->Image1.cacheKey());
    w->chkAuto->click();
    QCOMPARE(w->TrayIcon1->icon().cacheKey(), w->Image2.cacheKey());
    QCOMPARE(w->windowIcon().cacheKey(), w->Image2.cacheKey());
    QCOMPARE(w->TrayIcon1->toolTip(), QStringLiteral("Pelbar\n自动处理剪贴板内容 - 禁止"));
    w->N2->trigger(); // the tray menu item toggles the check box back
    QVERIFY(w->chkAuto->isChecked());
    QCOMPARE(w->TrayIcon1->icon().cacheKey(), w->Image1.cacheKey());
    QCOMPARE(w->TrayIcon1->toolTip(), kHintAllowed);
}

void PelbarWindowTest::passDisablesControlsAndKeepsProcessingEvents() {
    w->reSource->setPlainText(LongText(400000));
    w->reSource->setFocus();
    struct Seen {
        bool fired = false;
        bool busy = false;
        QStringList enabled;
        QString hint;
        qint64 icon = 0;
        qint64 windowIcon = 0;
        bool exitEnabled = true;
        bool autoItemEnabled = true;
    } seen;
    // Fires only if the pass lets the event loop run.
    QTimer::singleShot(0, w.get(), [&] {
        seen.fired = true;
        seen.busy = w->Busy;
        for (QWidget* c :
             std::initializer_list<QWidget*>{w->btnPaste, w->btnCopy, w->chkAuto, w->btnFont,
                                             w->btnClear, w->btnFormat, w->reSource, w->reTarget})
            if (c->isEnabled()) seen.enabled << c->metaObject()->className();
        seen.hint = w->TrayIcon1->toolTip();
        seen.icon = w->TrayIcon1->icon().cacheKey();
        seen.windowIcon = w->windowIcon().cacheKey();
        seen.exitEnabled = w->X1->isEnabled();
        seen.autoItemEnabled = w->N2->isEnabled();
        w->btnFormatClick(); // refused: a pass runs
    });
    w->btnFormatClick();
    QVERIFY(seen.fired);
    QVERIFY(seen.busy);
    QVERIFY2(seen.enabled.isEmpty(), qPrintable(seen.enabled.join(u',')));
    QCOMPARE(seen.hint, QStringLiteral("Pelbar\n处理中..."));
    QCOMPARE(seen.icon, w->Image3.cacheKey());
    QCOMPARE(seen.windowIcon, w->Image3.cacheKey());
    QVERIFY(!seen.exitEnabled);
    QVERIFY(!seen.autoItemEnabled);

    QVERIFY(!w->Busy);
    for (QWidget* c :
         std::initializer_list<QWidget*>{w->btnPaste, w->btnCopy, w->chkAuto, w->btnFont,
                                         w->btnClear, w->btnFormat, w->reSource, w->reTarget})
        QVERIFY(c->isEnabled());
    QVERIFY(w->X1->isEnabled() && w->N2->isEnabled());
    QCOMPARE(w->TrayIcon1->icon().cacheKey(), w->Image1.cacheKey());
    QCOMPARE(w->TrayIcon1->toolTip(), kHintAllowed);
    QCOMPARE(balloons->texts(), QStringList({kLongText, kDone})); // the refused click added none
    QCOMPARE(balloons->shown.last().title, QStringLiteral("提示"));
    QCOMPARE(balloons->shown.last().msecs, 2000);
    // The result is there, complete, with the caret at its end.
    QCOMPARE(w->reTarget->toPlainText(), w->reSource->toPlainText().remove(u'`'));
    // The caret goes to the end once the long result is laid out in the background.
    QTRY_COMPARE_WITH_TIMEOUT(w->reTarget->textCursor().position(),
                              w->reTarget->document()->characterCount() - 1, 10000);
    QVERIFY(w->reSource->hasFocus() || !w->isActiveWindow());
}

void PelbarWindowTest::caretGoesToEndUnlessUserPlacedIt() {
    w->reSource->setPlainText(QStringLiteral("H2O"));
    w->btnFormatClick();
    QCOMPARE(w->reTarget->textCursor().position(), 3); // a short text: at once

    w->reSource->setPlainText(LongText(300000));
    w->btnFormatClick();
    QTextCursor placed(w->reTarget->document());
    placed.setPosition(5);
    w->reTarget->setTextCursor(placed); // the user clicks into the result before it is laid out
    const QTextLayout* last = w->reTarget->document()->lastBlock().layout();
    QTRY_VERIFY_WITH_TIMEOUT(last->lineCount() > 0, 10000);
    QTest::qWait(60);
    QCOMPARE(w->reTarget->textCursor().position(), 5);
}

void PelbarWindowTest::longTextBalloon_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("announced");
    QTest::newRow("8000 in one line") << QString(8000, u'a') << false;
    QTest::newRow("8001 in one line") << QString(8001, u'a') << true;
    // A line break counts as two (CR LF).
    QTest::newRow("7999 + one break = 8000")
        << QString(3999, u'a') + u'\n' + QString(3999, u'a') << false;
    QTest::newRow("8000 + one break = 8001")
        << QString(4000, u'a') + u'\n' + QString(3999, u'a') << true;
}

void PelbarWindowTest::longTextBalloon() {
    QFETCH(QString, text);
    QFETCH(bool, announced);
    w->reSource->setPlainText(text);
    w->btnFormatClick();
    QCOMPARE(balloons->texts().contains(kLongText), announced);
    QCOMPARE(balloons->texts().last(), kDone);
}

void PelbarWindowTest::pasteTakesHtmlElsePlainText() {
    auto* rich = new QMimeData;
    rich->setHtml(QStringLiteral("<span style=\"color:#ff0000\">Fe</span><b>2</b>O3"));
    rich->setText(QStringLiteral("plain"));
    Clipboard()->setMimeData(rich);
    w->reSource->setPlainText(QStringLiteral("<old>"));
    w->reSource->selectAll(); // the selection is replaced
    w->btnPasteClick();
    QCOMPARE(w->reSource->toPlainText(), QStringLiteral("Fe2O3"));
    QCOMPARE(FormatAt(*w->reSource->document(), 0).foreground().color(), QColor(255, 0, 0));
    QCOMPARE(FormatAt(*w->reSource->document(), 2).fontWeight(), int(QFont::Bold));
    QTextCursor caret = w->reSource->textCursor();
    QVERIFY(!caret.hasSelection());
    QVERIFY(caret.atEnd());

    Clipboard()->setText(
        QStringLiteral("<b>H2O</b>")); // plain text stays text, even if it looks like markup
    w->reSource->moveCursor(QTextCursor::Start);
    w->btnPasteClick();
    QCOMPARE(w->reSource->toPlainText(), QStringLiteral("<b>H2O</b>Fe2O3"));
    QVERIFY(w->reSource->textCursor().atEnd());
}

void PelbarWindowTest::clearEmptiesOnlyTheSource() {
    w->reSource->setPlainText(QStringLiteral("H2O"));
    w->btnFormatClick();
    w->btnClearClick();
    QVERIFY(w->reSource->document()->isEmpty());
    QCOMPARE(w->reTarget->toPlainText(), QStringLiteral("H2O"));
}

void PelbarWindowTest::copyGivesRichTextWithoutFinalMark() {
    w->reSource->setPlainText(QStringLiteral("Fe2(SO4)3\nFe`3+"));
    w->btnFormatClick();
    QList<bool> copyingWhileChanged;
    connect(Clipboard(), &QClipboard::dataChanged, w.get(),
            [&] { copyingWhileChanged << w->CopyingToClipboard; });
    w->btnCopyClick();
    QCOMPARE(copyingWhileChanged, QList<bool>{true});
    QVERIFY(!w->CopyingToClipboard);
    const QMimeData* mime = Clipboard()->mimeData();
    QCOMPARE(mime->text(), QStringLiteral("Fe2(SO4)3\nFe3+"));
    QVERIFY(mime->html().contains(QStringLiteral("<sub>2</sub>")));
    QVERIFY(mime->html().contains(QStringLiteral("<sup>3+</sup>")));
    for (const QString& type : {QStringLiteral("text/rtf"), QStringLiteral("text/richtext"),
                                QStringLiteral("application/rtf")}) {
        const QByteArray rtf = mime->data(type);
        QVERIFY2(rtf.contains("\\sub 2}") && rtf.contains("\\super 3+}"), qPrintable(type));
        QCOMPARE(rtf.count("\\par\n"), 1);
    }
}

void PelbarWindowTest::automaticProcessingFormatsCopiedText() {
    w->reSource->setPlainText(QStringLiteral("old text"));
    Clipboard()->setText(QStringLiteral("Fe2(SO4)3"));
    watch->fire();
    QTRY_VERIFY(Clipboard()->mimeData()->hasHtml());
    QCOMPARE(w->reSource->toPlainText(), QStringLiteral("Fe2(SO4)3")); // cleared, then pasted
    QCOMPARE(Marks(*w->reTarget->document()), QStringLiteral(".._..._._"));
    QVERIFY(Clipboard()->mimeData()->html().contains(QStringLiteral("<sub>4</sub>")));
    QCOMPARE(Clipboard()->mimeData()->text(), QStringLiteral("Fe2(SO4)3"));
    QCOMPARE(balloons->texts(), QStringList{kDone});
}

void PelbarWindowTest::automaticProcessingStartsNothing_data() {
    QTest::addColumn<QString>("situation");
    QTest::newRow("automatic processing off") << "off";
    QTest::newRow("Pelbar is the active application") << "active";
    QTest::newRow("own data on the clipboard") << "owns";
    QTest::newRow("empty clipboard") << "empty";
    QTest::newRow("a picture, no text") << "picture";
    QTest::newRow("own result served back") << "echo";
}

void PelbarWindowTest::automaticProcessingStartsNothing() {
    QFETCH(QString, situation);
    w->reSource->setPlainText(QStringLiteral("untouched"));
    if (situation == u"echo") {
        // Pelbar's last result, offered again by another program (a clipboard manager).
        w->reTarget->setPlainText(QStringLiteral("H2O"));
        w->btnCopyClick();
        auto* copy = new QMimeData;
        copy->setHtml(Clipboard()->mimeData()->html());
        copy->setText(QStringLiteral("H2O"));
        Clipboard()->setMimeData(copy);
    } else if (situation == u"empty") {
        Clipboard()->clear();
    } else if (situation == u"picture") {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        Clipboard()->setImage(picture);
    } else {
        Clipboard()->setText(QStringLiteral("H2SO4"));
    }
    if (situation == u"off") w->chkAuto->setChecked(false);
    activity->active = situation == u"active";
    watch->owns = situation == u"owns";
    const QString before = ClipboardHtml();
    balloons->shown.clear();

    watch->fire();
    QTest::qWait(4 * TPelbar::kClipboardSettleMsecs);
    QCOMPARE(w->reSource->toPlainText(), QStringLiteral("untouched"));
    QCOMPARE(ClipboardHtml(), before);
    QVERIFY(balloons->shown.isEmpty());
}

void PelbarWindowTest::changeDuringPassIsRefusedAndPassResultWins() {
    const QString first = LongText(1000000);
    Clipboard()->setText(first);
    watch->fire();
    // When the pass runs, another program copies new text.
    bool copiedDuringPass = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, w.get(), [&] {
        if (w->Busy && !copiedDuringPass) {
            copiedDuringPass = true;
            Clipboard()->setText(QStringLiteral("H2O"));
            watch->fire();
        }
    });
    poll.start(1);
    QTRY_VERIFY_WITH_TIMEOUT(balloons->texts().contains(kDone), 20000);
    poll.stop();
    QVERIFY(copiedDuringPass);
    QVERIFY2(balloons->texts().contains(kStillBusy), qPrintable(balloons->texts().join(u'|')));
    // The running pass's result replaced the newer content, which was not processed.
    QTest::qWait(4 * TPelbar::kClipboardSettleMsecs);
    QCOMPARE(Clipboard()->mimeData()->text(), QString(first).remove(u'`'));
    QCOMPARE(balloons->texts().count(kDone), 1);
}

void PelbarWindowTest::popupMenuFollowsWindowAndCheckBox() {
    emit w->PopupMenu1->aboutToShow();
    QCOMPARE(w->N1->text(), QStringLiteral("隐藏窗口"));
    QVERIFY(w->N2->isChecked());
    w->N1->trigger();
    QVERIFY(!w->isVisible());
    w->chkAuto->setChecked(false);
    emit w->PopupMenu1->aboutToShow();
    QCOMPARE(w->N1->text(), QStringLiteral("显示窗口"));
    QVERIFY(!w->N2->isChecked());
    w->N1->trigger();
    QVERIFY(w->isVisible());
}

void PelbarWindowTest::closeHidesToTrayOrMinimises_data() {
    QTest::addColumn<bool>("trayPresent");
    QTest::newRow("with a tray") << true;
    QTest::newRow("without a tray") << false;
}

void PelbarWindowTest::closeHidesToTrayOrMinimises() {
    QFETCH(bool, trayPresent);
    tray->present = trayPresent;
    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
    QVERIFY(!w->close()); // refused
    if (trayPresent) {
        QVERIFY(!w->isVisible());
    } else {
        QVERIFY(w->isVisible()); // still reachable from the task bar
        QVERIFY(w->isMinimized());
    }
    QTest::qWait(20);
    QCOMPARE(quitting.count(), 0);
    w->TrayIcon1Click();
    QVERIFY(w->isVisible() && !w->isMinimized());
}

void PelbarWindowTest::minimiseHidesToTray() {
    w->showMinimized();
    QTRY_VERIFY(!w->isVisible());
    w->TrayIcon1Click();
    QVERIFY(w->isVisible());
    QVERIFY(!w->isMinimized());
}

void PelbarWindowTest::maximisedWindowComesBackMaximised() {
    w->showMaximized();
    QTRY_VERIFY(w->isMaximized());
    w->close(); // the close box
    QVERIFY(!w->isVisible());
    QCOMPARE(w->SavedWindowState, Qt::WindowStates(Qt::WindowMaximized));
    w->TrayIcon1Click();
    QVERIFY(w->isVisible());
    QVERIFY(w->isMaximized());

    w->TrayIcon1Click(); // hidden through the tray, from maximised
    QVERIFY(!w->isVisible());
    w->ResetForm();
    QVERIFY(w->isMaximized());

    w->showNormal();
    w->N1Click();
    w->N1Click();
    QVERIFY(w->isVisible() && !w->isMaximized());
}

void PelbarWindowTest::secondStartShowsHiddenWindow() {
    w->close();
    QVERIFY(!w->isVisible());
    w->ResetForm();
    QVERIFY(w->isVisible());
    w->ResetForm(); // already shown: stays as it is
    QVERIFY(w->isVisible() && !w->isMinimized());
}

void PelbarWindowTest::usageBalloon() {
    emit w->Label3->linkActivated(QStringLiteral("usage"));
    QCOMPARE(balloons->shown.size(), 1);
    QCOMPARE(balloons->shown[0].title, QStringLiteral("提示"));
    QCOMPARE(balloons->shown[0].text,
             QStringLiteral("程序自动识别普通数字以及下标，上标需用户手动标识\n方法是在要变为上标"
                            "的数字或正负号前加字符“`”（数字1左面的键），“`”会自动被删去"));
    QCOMPARE(balloons->shown[0].msecs, 5000);
    w->btnFormatClick();
    QCOMPARE(balloons->shown.last().msecs, 2000); // later balloons are short again
    QCOMPARE(w->Label3->cursor().shape(), Qt::PointingHandCursor);
}

void PelbarWindowTest::fontChoiceKeepsColoursAndAlignment() {
    Fill(*w->reSource->document(), QStringLiteral("H2O"), QStringLiteral("._."));
    QFont chosen(QStringLiteral("Liberation Serif"));
    chosen.setPointSize(20);
    chosen.setBold(true);
    w->ApplySourceFont(chosen);
    for (int i = 0; i < 3; ++i) {
        const QTextCharFormat f = FormatAt(*w->reSource->document(), i);
        const QFont font = f.font().resolve(w->reSource->document()->defaultFont());
        QCOMPARE(font.families().value(0), QStringLiteral("Liberation Serif"));
        QCOMPARE(font.pointSize(), 20);
        QVERIFY(font.bold());
        QCOMPARE(f.foreground().color(), Look(i).foreground().color());
    }
    QCOMPARE(Marks(*w->reSource->document()), QStringLiteral("._."));
    QCOMPARE(w->reSource->font().families().value(0), QStringLiteral("Liberation Serif"));
    // The formatted result shows the chosen font too.
    w->btnFormatClick();
    const QFont result = FormatAt(*w->reTarget->document(), 0)
                             .font()
                             .resolve(w->reTarget->document()->defaultFont());
    QCOMPARE(result.families().value(0), QStringLiteral("Liberation Serif"));
}

DESKTOP_OFFSCREEN_TEST_MAIN(PelbarWindowTest)
#include "tst_pelbarwindow.moc"
