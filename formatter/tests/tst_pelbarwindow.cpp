// The window's behaviour with the desktop faked: texts and layout, the busy state during a pass,
// pasting and copying through the (in-process) clipboard, the automatic processing and its
// conditions, the tray menu, hiding and showing, and the font choice.

#include "FakeShims.h"
#include "OffscreenTestMain.h"
#include "PelbarMain.h"
#include "PelbarTexts.h"
#include "RichFixture.h"
#include "RichTextBox.h"
#include "RichTextMime.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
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
QString LongSample(int bytes) {
    // The line carries one backtick before "3+", so every repeat holds one superscript mark. The
    // tests expect a pass to give back exactly this text with all backticks removed, which is how
    // they check a long result without spelling it out.
    const QString line =
        QStringLiteral("The salt CuSO4·5H2O and (NH4)2SO4 give Fe`3+ at 1.5 mol/L.\n");
    // Whole lines are appended until the size is reached, so the text is at least `bytes` long and
    // overshoots by less than one line. A `bytes` of zero or less gives an empty string.
    QString text;
    while (text.size() < bytes) text += line;
    return text;
}

// Every test reads and writes the application clipboard through this one accessor. It is the same
// object the window watches and writes, so what a test puts here is what the window sees.
QClipboard* Clipboard() {
    return QGuiApplication::clipboard();
}

// What the clipboard offers as HTML; empty when it offers nothing at all.
QString ClipboardHtml() {
    // mimeData() may be null when nothing is offered, so the check turns that into an empty
    // string. Tests can then compare the HTML before and after without dereferencing null.
    const QMimeData* mime = Clipboard()->mimeData();
    return mime ? mime->html() : QString();
}

} // namespace

// Qt Test runs each private slot as one test, calling init before it and cleanup after it, once
// per data row. A slot ending in _data supplies the rows that the slot of the same name without
// the suffix reads through QFETCH.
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
    void copiedResultOutlivesTheNextPassAndTheWindow();
    void automaticProcessingFormatsCopiedText();
    void onlyThePastesOfTheUserCanBeUndone();
    void automaticProcessingStartsNothing_data();
    void automaticProcessingStartsNothing();
    void sameTextCopiedAgainIsFormattedAgain();
    void changeDuringPassKeepsTheNewerCopy_data();
    void changeDuringPassKeepsTheNewerCopy();
    void pasteWithNothingOfferedDoesNothing_data();
    void pasteWithNothingOfferedDoesNothing();
    void automaticProcessingReadsTheClipboardOnce();
    void plainCopiesNameNoFont_data();
    void plainCopiesNameNoFont();
    void clearStartsTypingFromTheDefault_data();
    void clearStartsTypingFromTheDefault();
    void popupMenuFollowsWindowAndCheckBox();
    void closeHidesToTrayOrMinimises_data();
    void closeHidesToTrayOrMinimises();
    void minimiseHidesToTray();
    void maximisedWindowComesBackMaximised();
    void secondStartShowsHiddenWindow();
    void usageBalloon();
    void fontChoiceKeepsColoursAndAlignment();
    void longTextFollowsTheBoxSize();

private:
    // The four fakes are handed to the window in TPelbarShims. The test keeps raw pointers so it
    // can drive them (Fire, Owns, Present, Active) and read what the window did with them (Shown,
    // Texts).
    TFakeClipboardWatch* watch_ = nullptr;
    TFakeTrayProbe* tray_ = nullptr;
    TFakeBalloons* balloons_ = nullptr;
    TFakeAppActivity* activity_ = nullptr;
    // The window is held by a unique_ptr so a test can end its life early with reset(), as the
    // clipboard test does to act out the program ending.
    std::unique_ptr<TPelbar> w_;
};

// Each test function and each data row gets new fakes and a new window, so no state leaks between
// rows. The window must be exposed before geometry, focus and scroll bars mean anything. The
// clipboard is emptied last so that no earlier row's data reaches the window's watcher.
void PelbarWindowTest::init() {
    watch_ = new TFakeClipboardWatch;
    tray_ = new TFakeTrayProbe;
    balloons_ = new TFakeBalloons;
    activity_ = new TFakeAppActivity;
    w_ = std::make_unique<TPelbar>(TPelbarShims{watch_, tray_, balloons_, activity_});
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    Clipboard()->clear();
}

// The window is destroyed before the fakes it was built with. Deleting the fakes first would leave
// it holding pointers to freed objects while it is torn down.
void PelbarWindowTest::cleanup() {
    w_.reset();
    delete watch_;
    delete tray_;
    delete balloons_;
    delete activity_;
}

// Checks the start-up state in one place: every caption, the check box on, the tray menu and its
// default item, the read-only and tab settings of the boxes, their font, the minimum size and the
// tray hint in its allowed form.
void PelbarWindowTest::controlsCarryTheirTexts() {
    QCOMPARE(w_->windowTitle(), QStringLiteral("Pelbar"));
    QCOMPARE(w_->lblSource->text(), QStringLiteral("源文字"));
    QVERIFY(w_->lblUsage->text().contains(QStringLiteral("使用说明")));
    QCOMPARE(w_->lblTarget->text(), QStringLiteral("格式化后"));
    QCOMPARE(w_->btnPaste->text(), QStringLiteral("从剪贴板粘贴"));
    QCOMPARE(w_->btnClear->text(), QStringLiteral("清除（左）"));
    QCOMPARE(w_->btnFont->text(), QStringLiteral("字体..."));
    QCOMPARE(w_->btnFormat->text(), QStringLiteral("格式化！"));
    QCOMPARE(w_->chkAuto->text(), QStringLiteral("自动处理剪贴板内容"));
    QCOMPARE(w_->btnCopy->text(), QStringLiteral("复制到剪贴板"));
    QVERIFY(w_->chkAuto->isChecked()); // on at every start
    QCOMPARE(w_->exitAction->text(), QStringLiteral("退出(&X)"));
    QCOMPARE(w_->autoProcessAction->text(), QStringLiteral("自动处理剪贴板内容"));
    QCOMPARE(w_->popTray->defaultAction(), w_->showWindowAction);
    QVERIFY(w_->reTarget->isReadOnly());
    QVERIFY(!w_->reSource->isReadOnly());
    // With tabChangesFocus off, Tab types a tab character into the source box instead of moving to
    // the next control.
    QVERIFY(!w_->reSource->tabChangesFocus());
    for (TRichTextBox* box : {w_->reSource, w_->reTarget}) {
        // Both boxes never wrap. longTextFollowsTheBoxSize depends on this when it expects a
        // horizontal scroll bar sized to the widest line.
        QCOMPARE(box->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(box->font().families().value(0), QStringLiteral("Courier New"));
        QCOMPARE(box->font().pixelSize(), 16);
    }
    // The minimum size equals the smallest row of boxesShareTheWidth_data, so the layout is also
    // tested at its lower bound.
    QCOMPARE(w_->minimumSize(), QSize(724, 216));
    QCOMPARE(w_->trayIcon->toolTip(), QStringLiteral("Pelbar\n自动处理剪贴板内容 - 允许"));
    QVERIFY(w_->trayIcon->contextMenu() == w_->popTray);
}

// The rows are the minimum size, an odd width whose halving has to round down, and a large window.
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
    w_->resize(width, height);
    QCOMPARE(w_->size(), QSize(width, height));
    const QRect src = w_->reSource->geometry();
    const QRect dst = w_->reTarget->geometry();
    // The two boxes split what is left after 24 pixels of spacing, 8 of which is the gap between
    // them checked just below. For the odd row that gives (1001 - 24) / 2 = 488 each, and integer
    // division drops the spare half pixel.
    QCOMPARE(src.width(), (width - 24) / 2);
    QCOMPARE(dst.width(), src.width());
    QCOMPARE(dst.left(), src.left() + src.width() + 8);
    QCOMPARE(src.top(), dst.top());
    QCOMPARE(src.height(), dst.height());
    QVERIFY(src.height() > 50);
    // Every control inside the window, the buttons below the boxes and clear of each other.
    const QList<QWidget*> row{w_->btnPaste, w_->btnClear, w_->btnFont, w_->btnFormat};
    // Every label, check box and button has to lie wholly inside the window. The object name is
    // the failure message, so a failing row names the control that strayed.
    for (QWidget* c : {static_cast<QWidget*>(w_->lblSource), static_cast<QWidget*>(w_->lblUsage),
                       static_cast<QWidget*>(w_->lblTarget), static_cast<QWidget*>(w_->chkAuto),
                       static_cast<QWidget*>(w_->btnCopy), row[0], row[1], row[2], row[3]})
        QVERIFY2(w_->rect().contains(c->geometry()), qPrintable(c->objectName()));
    // The button row has to run left to right without touching. Comparing with < rather than <=
    // makes shared edges fail too.
    for (int i = 0; i + 1 < row.size(); ++i)
        QVERIFY(row[i]->geometry().right() < row[i + 1]->geometry().left());
    // The format button ends no further right than the source box, so the whole button row sits
    // under the source and the copy controls can stay under the result.
    QVERIFY(w_->btnFormat->geometry().right() <= src.right());
    QVERIFY(w_->btnPaste->geometry().top() > src.bottom());
    QVERIFY(w_->chkAuto->geometry().right() < w_->btnCopy->geometry().left());
    QVERIFY(w_->lblUsage->geometry().right() <= src.right());
}

// Icons are compared by cacheKey, which copies of one QIcon share. This tells which of the
// window's icons is set without comparing pixels.
void PelbarWindowTest::autoCheckSetsIconsAndHint() {
    QCOMPARE(w_->trayIcon->icon().cacheKey(), w_->allowedIcon.cacheKey());
    QCOMPARE(w_->windowIcon().cacheKey(), w_->allowedIcon.cacheKey());
    // A click on the check box switches both the tray icon and the window icon to the forbidden
    // one, and changes the hint to its forbidden form.
    w_->chkAuto->click();
    QCOMPARE(w_->trayIcon->icon().cacheKey(), w_->forbiddenIcon.cacheKey());
    QCOMPARE(w_->windowIcon().cacheKey(), w_->forbiddenIcon.cacheKey());
    QCOMPARE(w_->trayIcon->toolTip(), QStringLiteral("Pelbar\n自动处理剪贴板内容 - 禁止"));
    w_->autoProcessAction->trigger(); // the tray menu item toggles the check box back
    QVERIFY(w_->chkAuto->isChecked());
    QCOMPARE(w_->trayIcon->icon().cacheKey(), w_->allowedIcon.cacheKey());
    // HintAllowed is the same text as the literal in controlsCarryTheirTexts, so the hint comes
    // back exactly as it was at start.
    QCOMPARE(w_->trayIcon->toolTip(), HintAllowed);
}

// A 400000-character source makes the pass take long enough to be observed. The zero-delay timer
// captures the window's state in the middle of the pass and tries a second format click, which has
// to be refused.
void PelbarWindowTest::passDisablesControlsAndKeepsProcessingEvents() {
    w_->reSource->setPlainText(LongSample(400000));
    w_->reSource->setFocus();
    // Every field starts at the opposite of the expected value. A timer that never fires, or reads
    // the state at the wrong moment, therefore fails the checks below instead of passing by
    // default.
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
    QTimer::singleShot(0, w_.get(), [&] {
        seen.fired = true;
        seen.busy = w_->Busy;
        // Class names of the controls still enabled are collected, so a failure message lists
        // which controls the pass forgot to disable.
        for (QWidget* c : std::initializer_list<QWidget*>{w_->btnPaste, w_->btnCopy, w_->chkAuto,
                                                          w_->btnFont, w_->btnClear, w_->btnFormat,
                                                          w_->reSource, w_->reTarget})
            if (c->isEnabled()) seen.enabled << c->metaObject()->className();
        seen.hint = w_->trayIcon->toolTip();
        seen.icon = w_->trayIcon->icon().cacheKey();
        seen.windowIcon = w_->windowIcon().cacheKey();
        seen.exitEnabled = w_->exitAction->isEnabled();
        seen.autoItemEnabled = w_->autoProcessAction->isEnabled();
        w_->btnFormatClick(); // refused: a pass runs
    });
    // btnFormatClick returns only after the pass and the nested timer have both run. That is why
    // seen can be checked directly afterwards, and why Busy must already be false again.
    w_->btnFormatClick();
    QVERIFY(seen.fired);
    QVERIFY(seen.busy);
    QVERIFY2(seen.enabled.isEmpty(), qPrintable(seen.enabled.join(u',')));
    QCOMPARE(seen.hint, QStringLiteral("Pelbar\n处理中..."));
    QCOMPARE(seen.icon, w_->busyIcon.cacheKey());
    QCOMPARE(seen.windowIcon, w_->busyIcon.cacheKey());
    QVERIFY(!seen.exitEnabled);
    QVERIFY(!seen.autoItemEnabled);

    // Once the pass is over, every control and both tray actions are enabled again, and the icon
    // and hint go back to the allowed state because the check box is still on.
    QVERIFY(!w_->Busy);
    for (QWidget* c :
         std::initializer_list<QWidget*>{w_->btnPaste, w_->btnCopy, w_->chkAuto, w_->btnFont,
                                         w_->btnClear, w_->btnFormat, w_->reSource, w_->reTarget})
        QVERIFY(c->isEnabled());
    QVERIFY(w_->exitAction->isEnabled() && w_->autoProcessAction->isEnabled());
    QCOMPARE(w_->trayIcon->icon().cacheKey(), w_->allowedIcon.cacheKey());
    QCOMPARE(w_->trayIcon->toolTip(), HintAllowed);
    // Each balloon is recorded in order. The sample is over 8000 counted characters, so LongText
    // comes first and then Done.
    QCOMPARE(balloons_->Texts(), QStringList({LongText, Done})); // the refused click added none
    // Both balloons of a pass use the same title and the short 2000 ms duration. usageBalloon
    // shows that only the usage text gets a longer one.
    QCOMPARE(balloons_->Shown.last().Title, QStringLiteral("提示"));
    QCOMPARE(balloons_->Shown.last().Msecs, 2000);
    // The result is there, complete, with the caret at its end.
    QCOMPARE(w_->reTarget->toPlainText(), w_->reSource->toPlainText().remove(u'`'));
    // The caret goes to the end once the long result is laid out in the background.
    QTRY_COMPARE_WITH_TIMEOUT(w_->reTarget->textCursor().position(),
                              w_->reTarget->document()->characterCount() - 1, 10000);
    // Focus goes back to the source box. An offscreen window may never become active, so that case
    // is accepted as well.
    QVERIFY(w_->reSource->hasFocus() || !w_->isActiveWindow());
}

// The caret goes to the end of the result unless the user has placed it there first.
void PelbarWindowTest::caretGoesToEndUnlessUserPlacedIt() {
    w_->reSource->setPlainText(QStringLiteral("H2O"));
    w_->btnFormatClick();
    // "H2O" is short enough that the caret is at the end, position 3, as soon as the click
    // returns.
    QCOMPARE(w_->reTarget->textCursor().position(), 3); // a short text: at once

    // A 300000-character text takes the background-layout path, so there is time to place the
    // caret before the layout finishes.
    w_->reSource->setPlainText(LongSample(300000));
    w_->btnFormatClick();
    QTextCursor placed(w_->reTarget->document());
    placed.setPosition(5);
    w_->reTarget->setTextCursor(placed); // the user clicks into the result before it is laid out
    const QTextLayout* last = w_->reTarget->document()->lastBlock().layout();
    // Lines in the last block mean the layout has reached the end of the document. The extra 60 ms
    // lets any pending caret move run, and the caret still has to be where the user put it.
    QTRY_VERIFY_WITH_TIMEOUT(last->lineCount() > 0, 10000);
    QTest::qWait(60);
    QCOMPARE(w_->reTarget->textCursor().position(), 5);
}

// The long-text balloon appears only for more than 8000 counted characters. Each pair of rows sits
// one on either side of that limit.
void PelbarWindowTest::longTextBalloon_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("announced");
    QTest::newRow("8000 in one line") << QString(8000, u'a') << false;
    QTest::newRow("8001 in one line") << QString(8001, u'a') << true;
    // A line break counts as two (CR LF).
    QTest::newRow("7999 + one break = 8000")
        << QString(3999, u'a') + u'\n' + QString(3999, u'a') << false;
    // 4000 + 2 + 3999 = 8001 counted, one over the limit, so the balloon appears. The row above
    // counts 3999 + 2 + 3999 = 8000 and stays silent.
    QTest::newRow("8000 + one break = 8001")
        << QString(4000, u'a') + u'\n' + QString(3999, u'a') << true;
    // A line break inside a paragraph (a pasted <br>) counts the same.
    QTest::newRow("7999 + one line separator = 8000")
        << QString(3999, u'a') + QChar(QChar::LineSeparator) + QString(3999, u'a') << false;
    // QChar::LineSeparator is what a pasted <br> becomes inside a block. These rows show it costs
    // two, like a paragraph break.
    QTest::newRow("8000 + one line separator = 8001")
        << QString(4000, u'a') + QChar(QChar::LineSeparator) + QString(3999, u'a') << true;
}

void PelbarWindowTest::longTextBalloon() {
    QFETCH(QString, text);
    QFETCH(bool, announced);
    w_->reSource->setPlainText(text);
    w_->btnFormatClick();
    // The long-text balloon depends on the row, while Done is always the last balloon of a pass.
    QCOMPARE(balloons_->Texts().contains(LongText), announced);
    QCOMPARE(balloons_->Texts().last(), Done);
}

// When both HTML and plain text are offered, the paste takes the HTML, keeping the red colour and
// the bold run.
void PelbarWindowTest::pasteTakesHtmlElsePlainText() {
    auto* rich = new QMimeData;
    rich->setHtml(QStringLiteral("<span style=\"color:#ff0000\">Fe</span><b>2</b>O3"));
    rich->setText(QStringLiteral("plain"));
    Clipboard()->setMimeData(rich);
    w_->reSource->setPlainText(QStringLiteral("<old>"));
    // The whole "<old>" text is selected, so the paste has to replace it rather than insert next
    // to it.
    w_->reSource->selectAll(); // the selection is replaced
    w_->btnPasteClick();
    QCOMPARE(w_->reSource->toPlainText(), QStringLiteral("Fe2O3"));
    QCOMPARE(FormatAt(*w_->reSource->document(), 0).foreground().color(), QColor(255, 0, 0));
    QCOMPARE(FormatAt(*w_->reSource->document(), 2).fontWeight(), int(QFont::Bold));
    // After the paste there is no selection left and the caret is at the end.
    QTextCursor caret = w_->reSource->textCursor();
    QVERIFY(!caret.hasSelection());
    QVERIFY(caret.atEnd());

    Clipboard()->setText(
        QStringLiteral("<b>H2O</b>")); // plain text stays text, even if it looks like markup
    // The caret is at the start, so the plain text goes in before "Fe2O3". The caret still ends at
    // the end of the whole document, not just after the inserted text.
    w_->reSource->moveCursor(QTextCursor::Start);
    w_->btnPasteClick();
    QCOMPARE(w_->reSource->toPlainText(), QStringLiteral("<b>H2O</b>Fe2O3"));
    QVERIFY(w_->reSource->textCursor().atEnd());
}

// Clear empties only the source box; the result box keeps the last formatted text.
void PelbarWindowTest::clearEmptiesOnlyTheSource() {
    w_->reSource->setPlainText(QStringLiteral("H2O"));
    w_->btnFormatClick();
    w_->btnClearClick();
    QVERIFY(w_->reSource->document()->isEmpty());
    QCOMPARE(w_->reTarget->toPlainText(), QStringLiteral("H2O"));
}

void PelbarWindowTest::copyGivesRichTextWithoutFinalMark() {
    w_->reSource->setPlainText(QStringLiteral("Fe2(SO4)3\nFe`3+"));
    w_->btnFormatClick();
    // CopyingToClipboard is recorded at every dataChanged. Exactly one change, seen with the flag
    // set, shows the window marks its own write while it happens.
    QList<bool> copyingWhileChanged;
    const QMetaObject::Connection spy =
        connect(Clipboard(), &QClipboard::dataChanged, w_.get(),
                [&] { copyingWhileChanged << w_->CopyingToClipboard; });
    w_->btnCopyClick();
    disconnect(spy);
    QCOMPARE(copyingWhileChanged, QList<bool>{true});
    // The flag drops back afterwards, so later changes from other programs are not mistaken for
    // the window's own.
    QVERIFY(!w_->CopyingToClipboard);
    const QMimeData* mime = Clipboard()->mimeData();
    // The plain text loses the backtick. The HTML carries <sub> and <sup>, and each of the three
    // RTF types carries the same sub and super groups.
    QCOMPARE(mime->text(), QStringLiteral("Fe2(SO4)3\nFe3+"));
    QVERIFY(mime->html().contains(QStringLiteral("<sub>2</sub>")));
    QVERIFY(mime->html().contains(QStringLiteral("<sup>3+</sup>")));
    for (const QString& type : {QStringLiteral("text/rtf"), QStringLiteral("text/richtext"),
                                QStringLiteral("application/rtf")}) {
        const QByteArray rtf = mime->data(type);
        QVERIFY2(rtf.contains("\\sub 2}") && rtf.contains("\\super 3+}"), qPrintable(type));
        // Two lines give exactly one "\par" followed by a newline: the break between them and no
        // paragraph mark after the last line.
        QCOMPARE(rtf.count("\\par\n"), 1);
    }
}

// The clipboard writes the copied result when a program asks for it: what it gives stays the copied
// result after the next pass has replaced the one in the window, and after the window is gone.
void PelbarWindowTest::copiedResultOutlivesTheNextPassAndTheWindow() {
    // The first result is copied, then a second pass replaces the result in the window with "H2O".
    w_->reSource->setPlainText(QStringLiteral("Fe2(SO4)3\nFe`3+"));
    w_->btnFormatClick();
    w_->btnCopyClick();
    w_->reSource->setPlainText(QStringLiteral("H2O"));
    w_->btnFormatClick();
    QCOMPARE(w_->reTarget->toPlainText(), QStringLiteral("H2O"));

    const QString text = QStringLiteral("Fe2(SO4)3\nFe3+");
    // The clipboard still offers the first result, so the copy holds its own data taken at the
    // moment of copying and does not read the result box later.
    const QMimeData* offered = Clipboard()->mimeData();
    QCOMPARE(offered->text(), text);
    const QString html = offered->html();
    QVERIFY2(html.contains(QStringLiteral("(SO<sub>4</sub>)<sub>3</sub>")), qPrintable(html));
    QVERIFY(html.contains(QStringLiteral("<sup>3+</sup>")));
    const QByteArray rtf = offered->data(QStringLiteral("text/rtf"));
    QVERIFY(rtf.contains("\\sub 4}") && rtf.contains("\\super 3+}"));

    // With the window destroyed, the clipboard still offers the same text, HTML and RTF bytes
    // under every type that RichTextRtfTypes lists.
    w_.reset(); // the program ends
    const QMimeData* kept = Clipboard()->mimeData();
    QVERIFY(kept);
    QCOMPARE(kept->text(), text);
    QCOMPARE(kept->html(), html);
    for (const QString& type : RichTextRtfTypes()) QCOMPARE(kept->data(type), rtf);
}

// Fire stands in for the notification that the clipboard changed. The window answers later, so the
// test polls until HTML appears on the clipboard, which is the window writing its result back.
void PelbarWindowTest::automaticProcessingFormatsCopiedText() {
    w_->reSource->setPlainText(QStringLiteral("old text"));
    Clipboard()->setText(QStringLiteral("Fe2(SO4)3"));
    watch_->Fire();
    QTRY_VERIFY(Clipboard()->mimeData()->hasHtml());
    QCOMPARE(w_->reSource->toPlainText(), QStringLiteral("Fe2(SO4)3")); // cleared, then pasted
    // The expected marks have one character per text character, with underscores at the positions
    // of the digits 2, 4 and 3 in "Fe2(SO4)3".
    QCOMPARE(Marks(*w_->reTarget->document()), QStringLiteral(".._..._._"));
    QVERIFY(Clipboard()->mimeData()->html().contains(QStringLiteral("<sub>4</sub>")));
    // The plain text on the clipboard stays as copied; only the HTML gains the subscripts. The
    // text is short, so Done is the only balloon.
    QCOMPARE(Clipboard()->mimeData()->text(), QStringLiteral("Fe2(SO4)3"));
    QCOMPARE(balloons_->Texts(), QStringList{Done});
}

// Undoing the automatic paste would only give back the box it emptied; a paste of the user's own
// (the button, Ctrl+V) and typing afterwards can be undone as always.
void PelbarWindowTest::onlyThePastesOfTheUserCanBeUndone() {
    // After the automatic paste there is nothing to undo. The user's typing and the button paste,
    // however, can each be undone back to the automatically pasted text.
    Clipboard()->setText(QStringLiteral("Fe2(SO4)3"));
    watch_->Fire();
    QTRY_VERIFY(Clipboard()->mimeData()->hasHtml());
    QCOMPARE(w_->reSource->toPlainText(), QStringLiteral("Fe2(SO4)3"));
    QVERIFY(!w_->reSource->document()->isUndoAvailable());

    w_->reSource->moveCursor(QTextCursor::End);
    QTest::keyClicks(w_->reSource, QStringLiteral(" H2O"));
    QVERIFY(w_->reSource->document()->isUndoAvailable());
    // One undo removes all of " H2O", which was typed as a single run of key clicks.
    w_->reSource->undo();
    QCOMPARE(w_->reSource->toPlainText(), QStringLiteral("Fe2(SO4)3"));

    Clipboard()->setText(QStringLiteral(" NaCl"));
    w_->btnPasteClick();
    QCOMPARE(w_->reSource->toPlainText(), QStringLiteral("Fe2(SO4)3 NaCl"));
    // One undo takes away only the button paste and leaves the automatically pasted text.
    w_->reSource->undo();
    QCOMPARE(w_->reSource->toPlainText(), QStringLiteral("Fe2(SO4)3"));
}

// The text of Pelbar's last result copied again from where it came from (a web page, whose HTML
// has no subscripts) is no result served back: it is formatted again.
void PelbarWindowTest::sameTextCopiedAgainIsFormattedAgain() {
    // The lambda puts a new page-style QMimeData on the clipboard each round, the same text with
    // HTML that has no subscripts.
    const auto copyFromPage = [] {
        auto* page = new QMimeData;
        page->setHtml(QStringLiteral("<p>Water is H2O.</p>"));
        page->setText(QStringLiteral("Water is H2O."));
        Clipboard()->setMimeData(page);
    };
    for (int round = 1; round <= 2; ++round) {
        copyFromPage();
        watch_->Fire();
        // Each round has to add one more Done, so the second copy of the same text is formatted
        // again rather than ignored as a repeat.
        QTRY_COMPARE(balloons_->Texts().count(Done), round);
        QVERIFY2(ClipboardHtml().contains(QStringLiteral("H<sub>2</sub>O")),
                 qPrintable(ClipboardHtml()));
    }
    // The result itself served back by a clipboard manager is left alone.
    auto* served = new QMimeData;
    served->setHtml(ClipboardHtml());
    served->setText(Clipboard()->mimeData()->text());
    Clipboard()->setMimeData(served);
    watch_->Fire();
    // Four settle periods give the window every chance to react. The count of Done has to stay at
    // 2, and the clipboard has to still hold the very same object.
    QTest::qWait(4 * TPelbar::ClipboardSettleMsecs);
    QCOMPARE(balloons_->Texts().count(Done), 2);
    QVERIFY(Clipboard()->mimeData() == served);
}

// Each row names one reason for automatic processing to do nothing after a change notification.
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
    w_->reSource->setPlainText(QStringLiteral("untouched"));
    // The result is copied and then re-offered in a new QMimeData with the same HTML, so only its
    // content, not its owner, marks it as the window's own.
    if (situation == u"echo") {
        // Pelbar's last result, offered again by another program (a clipboard manager).
        w_->reTarget->setPlainText(QStringLiteral("H2O"));
        w_->btnCopyClick();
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
    // The clipboard is filled first and the conditions are set afterwards. Each row changes
    // exactly one condition from the normal state, and text rows offer "H2SO4", which would
    // otherwise be processed.
    if (situation == u"off") w_->chkAuto->setChecked(false);
    activity_->Active = situation == u"active";
    watch_->Owns = situation == u"owns";
    // The HTML is taken and earlier balloons are cleared only now, after the echo row's own copy.
    // From here on, any change comes from the notification alone.
    const QString before = ClipboardHtml();
    balloons_->Shown.clear();

    watch_->Fire();
    // A fixed wait is used because the expected outcome is that nothing happens, which a polling
    // check cannot wait for.
    QTest::qWait(4 * TPelbar::ClipboardSettleMsecs);
    QCOMPARE(w_->reSource->toPlainText(), QStringLiteral("untouched"));
    QCOMPARE(ClipboardHtml(), before);
    QVERIFY(balloons_->Shown.isEmpty());
}

// newerKept says whether the content copied during the pass is still on the clipboard at the end.
// refusedNotice says whether the StillBusy balloon appears.
void PelbarWindowTest::changeDuringPassKeepsTheNewerCopy_data() {
    QTest::addColumn<QString>("change"); // what happens on the clipboard while the pass runs
    QTest::addColumn<bool>("newerKept");
    QTest::addColumn<bool>("refusedNotice");
    QTest::newRow("another program copies text") << "text" << true << true;
    QTest::newRow("another program copies a picture") << "picture" << true << false;
    QTest::newRow("the copying program quits") << "quit" << false << false;
    QTest::newRow("the same text offered again") << "same" << false << true;
}

void PelbarWindowTest::changeDuringPassKeepsTheNewerCopy() {
    QFETCH(QString, change);
    QFETCH(bool, newerKept);
    QFETCH(bool, refusedNotice);
    // A 1,000,000-character text makes the pass long enough for the 1 ms poll to catch Busy while
    // it runs.
    const QString first = LongSample(1000000);
    const QString result = QString(first).remove(u'`');
    Clipboard()->setText(first);
    watch_->Fire();
    // When the pass runs, the clipboard changes.
    bool changed = false;
    QTimer poll;
    // The first tick that finds the window busy makes the one change for the row and fires the
    // watch. The changed flag stops any further changes.
    connect(&poll, &QTimer::timeout, w_.get(), [&] {
        if (!w_->Busy || changed) return;
        changed = true;
        if (change == u"text") {
            Clipboard()->setText(QStringLiteral("H2O"));
        } else if (change == u"picture") {
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(Qt::red);
            Clipboard()->setImage(picture);
        } else if (change == u"quit") {
            Clipboard()->clear();
        } else {
            Clipboard()->setText(first);
        }
        watch_->Fire();
    });
    poll.start(1);
    // Waits up to 20 s for the pass to finish, then stops the poll so it cannot act on a later
    // pass.
    QTRY_VERIFY_WITH_TIMEOUT(balloons_->Texts().contains(Done), 20000);
    poll.stop();
    QVERIFY(changed);
    // Any delayed reaction to the notification sent during the pass has time to show before the
    // balloons are counted.
    QTest::qWait(4 * TPelbar::ClipboardSettleMsecs);
    QCOMPARE(balloons_->Texts().contains(StillBusy), refusedNotice);
    QCOMPARE(balloons_->Texts().count(Done), 1); // the newer copy is not processed
    // The result is in the window in every case.
    QCOMPARE(w_->reTarget->toPlainText(), result);
    const QMimeData* now = Clipboard()->mimeData();
    // A kept newer copy has no HTML, so the result was not written over it. Pressing the copy
    // button then puts the result on the clipboard.
    if (newerKept) {
        QVERIFY(!now->hasHtml());
        if (change == u"text") QCOMPARE(now->text(), QStringLiteral("H2O"));
        if (change == u"picture") QVERIFY(now->hasImage());
        // The user takes the result when it suits: "复制到剪贴板".
        w_->btnCopyClick();
    }
    // In every row the clipboard ends up holding the result, written either by the pass itself or
    // by the copy button above.
    QCOMPARE(Clipboard()->mimeData()->text(), result);
    QVERIFY(Clipboard()->mimeData()->html().contains(QStringLiteral("SO<sub>4</sub>")));
}

namespace {
// Offers plain text, and delivers it only to the first read: a copying program that quits right
// after answering once.
class TOneReadMime : public QMimeData {
public:
    // Only plain text is offered, and only the first read returns it. A second read by the window
    // would find an empty string.
    explicit TOneReadMime(const QString& text) : text_(text) {}
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    // Reads is mutable because retrieveData is const yet has to count each call.
    mutable int Reads = 0;

protected:
    QVariant retrieveData(const QString& format, QMetaType) const override {
        if (format != u"text/plain") return {};
        // Any other format gets an empty QVariant. text/plain returns the stored text on the first
        // read and an empty string on every later one.
        return Reads++ == 0 ? QVariant(text_) : QVariant(QString());
    }

private:
    QString text_;
};
} // namespace

// Five ways of pasting times four empty offers make 20 rows, each named "way, offer".
void PelbarWindowTest::pasteWithNothingOfferedDoesNothing_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("offer");
    for (const char* way : {"从剪贴板粘贴", "Ctrl+V", "Shift+Insert", "context menu", "drop"})
        for (const char* offer : {"no formats", "a picture", "empty text", "empty HTML"})
            QTest::newRow(QByteArray(way).append(", ").append(offer).constData())
                << QString::fromUtf8(way) << QString::fromUtf8(offer);
}

void PelbarWindowTest::pasteWithNothingOfferedDoesNothing() {
    QFETCH(QString, way);
    QFETCH(QString, offer);
    // The "no formats" row leaves this object empty. The others offer a picture, empty text or
    // empty HTML.
    auto* mime = new QMimeData;
    if (offer == u"a picture") {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        mime->setImageData(picture);
    } else if (offer == u"empty text") {
        mime->setText(QString());
    } else if (offer == u"empty HTML") {
        mime->setHtml(QString());
    }
    // The clipboard owns mime from here on. The drop branch still uses the same pointer as the
    // data of its events.
    Clipboard()->setMimeData(mime);
    w_->reSource->setPlainText(QStringLiteral("H2SO4 and NaCl"));
    // The caret sits at position 3 with no selection, so any insertion would show in the text or
    // move the caret.
    QTextCursor caret = w_->reSource->textCursor();
    caret.setPosition(3);
    w_->reSource->setTextCursor(caret);
    w_->reSource->setFocus();
    TRichTextBox* box = w_->reSource;
    if (way == u"从剪贴板粘贴") {
        w_->btnPaste->click();
    } else if (way == u"Ctrl+V") {
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else if (way == u"Shift+Insert") {
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (way == u"context menu") {
        const std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
        for (QAction* action : menu->actions())
            if (action->objectName() == u"edit-paste") action->trigger();
    } else {
        // A drag enter is sent before the drop at the viewport centre, so the box accepts the drag
        // before the drop arrives.
        const QPoint at = box->viewport()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &drop);
    }
    QCOMPARE(box->toPlainText(), QStringLiteral("H2SO4 and NaCl"));
    // (A drag that offers text, even empty, moves the caret to where it is dropped.)
    if (way != u"drop" || offer == u"no formats" || offer == u"a picture")
        QCOMPARE(box->textCursor().position(), 3);
    QVERIFY(!box->textCursor().hasSelection());
}

// The mime object hands out its text only once. The window has to format the text it read when
// deciding to act, not a second, empty read.
void PelbarWindowTest::automaticProcessingReadsTheClipboardOnce() {
    auto* mime = new TOneReadMime(QStringLiteral("Fe2O3"));
    Clipboard()->setMimeData(mime);
    watch_->Fire();
    QTRY_VERIFY(balloons_->Texts().contains(Done));
    // What was judged worth formatting is what got formatted, not an empty text read later.
    QCOMPARE(w_->reSource->toPlainText(), QStringLiteral("Fe2O3"));
    QCOMPARE(Clipboard()->mimeData()->text(), QStringLiteral("Fe2O3"));
    QVERIFY(
        Clipboard()->mimeData()->html().contains(QStringLiteral("Fe<sub>2</sub>O<sub>3</sub>")));
}

// Each row says how the text reached the source box, and which font and size every run of the
// copied HTML should then name.
void PelbarWindowTest::plainCopiesNameNoFont_data() {
    QTest::addColumn<QString>("source"); // how the text came into the source box
    QTest::addColumn<QString>("font");   // the first family of every run ("" for none)
    QTest::addColumn<QString>("size");   // the size of every run ("" for none)
    QTest::newRow("typed") << "typed"
                           << ""
                           << "";
    QTest::newRow("pasted plain text") << "plain"
                                       << ""
                                       << "";
    QTest::newRow("pasted HTML without a font") << "html"
                                                << ""
                                                << "";
    QTest::newRow("pasted HTML with fonts") << "html fonts"
                                            << "'Liberation Serif'"
                                            << "20pt";
    QTest::newRow("font chosen with 字体...") << "chosen"
                                              << "'Liberation Sans'"
                                              << "11pt";
}

void PelbarWindowTest::plainCopiesNameNoFont() {
    QFETCH(QString, source);
    QFETCH(QString, font);
    QFETCH(QString, size);
    auto* mime = new QMimeData;
    if (source == u"html")
        mime->setHtml(QStringLiteral("<b>Fe2O3</b>"));
    else if (source == u"html fonts")
        mime->setHtml(QStringLiteral("<span style=\"font-family:'Liberation Serif';"
                                     "font-size:20pt\">Fe2O3</span>"));
    else
        mime->setText(QStringLiteral("Fe2O3"));
    Clipboard()->setMimeData(mime);
    w_->reSource->setFocus();
    if (source == u"typed" || source == u"chosen") {
        QTest::keyClicks(w_->reSource, QStringLiteral("Fe2O3"));
    } else {
        w_->btnPasteClick();
    }
    if (source == u"chosen") {
        QFont chosen(QStringLiteral("Liberation Sans"));
        chosen.setPointSize(11);
        w_->ApplySourceFont(chosen);
    }
    w_->btnFormatClick();
    w_->btnCopyClick();
    const QMimeData* copied = Clipboard()->mimeData();
    QCOMPARE(copied->text(), QStringLiteral("Fe2O3"));
    const QString html = copied->html();
    // Four runs: Fe, 2, O, 3; each names the font it has, or none.
    QStringList fonts, sizes;
    // The family capture stops at a comma, semicolon or quote, so only the first family of each
    // run is taken.
    static const QRegularExpression family(QStringLiteral("font-family:([^,;\"]*)"));
    for (auto it = family.globalMatch(html); it.hasNext();) fonts << it.next().captured(1);
    static const QRegularExpression fontSize(QStringLiteral("font-size:([^;\"]*)"));
    for (auto it = fontSize.globalMatch(html); it.hasNext();) sizes << it.next().captured(1);
    // Four runs are expected: Fe, 2, O, 3. So the list holds either four equal entries or none at
    // all.
    QCOMPARE(fonts, font.isEmpty() ? QStringList() : QStringList(4, font));
    QCOMPARE(sizes, size.isEmpty() ? QStringList() : QStringList(4, size));
    // Typed or plain-pasted text carries no style, so the paragraph holds the runs with no span
    // around them.
    if (source == u"typed" || source == u"plain") // nothing to say about the look: bare text
        QVERIFY2(html.contains(QStringLiteral(">Fe<sub>2</sub>O<sub>3</sub></p>")),
                 qPrintable(html));
    const QByteArray rtf = copied->data(QStringLiteral("text/rtf"));
    // The RTF sets a font size only when a size is named, and selects a font only when a family is
    // named.
    QCOMPARE(rtf.contains("\\fs"), !size.isEmpty());
    QCOMPARE(rtf.contains("\\f0"), !font.isEmpty());
    QVERIFY(!rtf.contains("\\deff")); // nothing names a font for text that has none
    QVERIFY(rtf.contains("\\sub 2}"));
}

void PelbarWindowTest::clearStartsTypingFromTheDefault_data() {
    QTest::addColumn<bool>("fontChosen");
    QTest::newRow("no font chosen") << false;
    QTest::newRow("a font chosen before") << true;
}

// After clear, typing starts from the default format. It takes neither the pasted red nor the
// pasted family, only a font chosen earlier.
void PelbarWindowTest::clearStartsTypingFromTheDefault() {
    QFETCH(bool, fontChosen);
    QFont chosen(QStringLiteral("Liberation Sans"));
    chosen.setPointSize(11);
    if (fontChosen) w_->ApplySourceFont(chosen);
    auto* mime = new QMimeData;
    mime->setHtml(QStringLiteral("<span style=\"font-family:'Liberation Serif';font-size:20pt;"
                                 "color:#ff0000\">Fe2O3</span>"));
    Clipboard()->setMimeData(mime);
    w_->btnPasteClick();
    // Checks first that the styled paste really put the pasted family into the box, so the later
    // absence of it means something.
    QCOMPARE(FormatAt(*w_->reSource->document(), 0).fontFamilies().toStringList().value(0),
             QStringLiteral("Liberation Serif"));
    w_->btnClearClick();
    w_->reSource->setFocus();
    QTest::keyClicks(w_->reSource, QStringLiteral("H2O"));
    QCOMPARE(w_->reSource->toPlainText(), QStringLiteral("H2O"));
    // Position 1 is the "2" of the typed "H2O".
    const QTextCharFormat typed = FormatAt(*w_->reSource->document(), 1);
    QVERIFY(!typed.hasProperty(QTextFormat::ForegroundBrush)); // not the pasted red either
    if (fontChosen) {
        QCOMPARE(typed.fontFamilies().toStringList().value(0), QStringLiteral("Liberation Sans"));
        QCOMPARE(typed.fontPointSize(), 11.0);
    } else {
        QVERIFY(!typed.hasProperty(QTextFormat::FontPointSize));
        QVERIFY(!typed.hasProperty(QTextFormat::FontFamilies));
        QVERIFY(!typed.hasProperty(QTextFormat::FontFamily));
    }
    // And so it reaches the clipboard.
    w_->btnFormatClick();
    w_->btnCopyClick();
    const QString html = Clipboard()->mimeData()->html();
    QCOMPARE(html.contains(QStringLiteral("Liberation Sans")), fontChosen);
    QVERIFY(!html.contains(QStringLiteral("Liberation Serif")));
    QVERIFY(!html.contains(QStringLiteral("#ff0000")));
}

// aboutToShow is emitted by hand, as the menu would before opening. The show item's text follows
// whether the window is visible, and the auto item's check follows the check box.
void PelbarWindowTest::popupMenuFollowsWindowAndCheckBox() {
    emit w_->popTray->aboutToShow();
    QCOMPARE(w_->showWindowAction->text(), QStringLiteral("隐藏窗口"));
    QVERIFY(w_->autoProcessAction->isChecked());
    w_->showWindowAction->trigger();
    QVERIFY(!w_->isVisible());
    w_->chkAuto->setChecked(false);
    emit w_->popTray->aboutToShow();
    QCOMPARE(w_->showWindowAction->text(), QStringLiteral("显示窗口"));
    QVERIFY(!w_->autoProcessAction->isChecked());
    w_->showWindowAction->trigger();
    QVERIFY(w_->isVisible());
}

void PelbarWindowTest::closeHidesToTrayOrMinimises_data() {
    QTest::addColumn<bool>("trayPresent");
    QTest::newRow("with a tray") << true;
    QTest::newRow("without a tray") << false;
}

// Closing is refused and the application does not quit. With a tray the window hides; without one
// it is minimised so the task bar can still reach it.
void PelbarWindowTest::closeHidesToTrayOrMinimises() {
    QFETCH(bool, trayPresent);
    tray_->Present = trayPresent;
    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
    QVERIFY(!w_->close()); // refused
    if (trayPresent) {
        QVERIFY(!w_->isVisible());
    } else {
        QVERIFY(w_->isVisible()); // still reachable from the task bar
        QVERIFY(w_->isMinimized());
    }
    // The short wait lets a quit queued by the close take place, if there were one, before
    // aboutToQuit is counted.
    QTest::qWait(20);
    QCOMPARE(quitting.count(), 0);
    // A tray icon click brings the window back in its normal state in both rows.
    w_->TrayIconClick();
    QVERIFY(w_->isVisible() && !w_->isMinimized());
}

// Minimising hides the window to the tray. The check polls because the hide follows the state
// change rather than happening inside showMinimized.
void PelbarWindowTest::minimiseHidesToTray() {
    w_->showMinimized();
    QTRY_VERIFY(!w_->isVisible());
    w_->TrayIconClick();
    QVERIFY(w_->isVisible());
    QVERIFY(!w_->isMinimized());
}

void PelbarWindowTest::maximisedWindowComesBackMaximised() {
    w_->showMaximized();
    QTRY_VERIFY(w_->isMaximized());
    w_->close(); // the close box
    QVERIFY(!w_->isVisible());
    // The close box keeps the maximised state in SavedWindowState, and a tray click shows the
    // window maximised again.
    QCOMPARE(w_->SavedWindowState, Qt::WindowStates(Qt::WindowMaximized));
    w_->TrayIconClick();
    QVERIFY(w_->isVisible());
    QVERIFY(w_->isMaximized());

    w_->TrayIconClick(); // hidden through the tray, from maximised
    QVERIFY(!w_->isVisible());
    // ResetForm also brings back the state that was saved when the window was hidden through the
    // tray.
    w_->ResetForm();
    QVERIFY(w_->isMaximized());

    w_->showNormal();
    // Two show/hide clicks after showNormal hide and then show the window. It comes back normal,
    // since the state saved when it was hidden is no longer maximised.
    w_->ShowWindowClick();
    w_->ShowWindowClick();
    QVERIFY(w_->isVisible() && !w_->isMaximized());
}

// ResetForm shows a hidden window. On a window already shown it changes nothing and does not
// minimise it.
void PelbarWindowTest::secondStartShowsHiddenWindow() {
    w_->close();
    QVERIFY(!w_->isVisible());
    w_->ResetForm();
    QVERIFY(w_->isVisible());
    w_->ResetForm(); // already shown: stays as it is
    QVERIFY(w_->isVisible() && !w_->isMinimized());
}

void PelbarWindowTest::usageBalloon() {
    // Activating the usage link shows one balloon with the usage text for 5000 ms. The label shows
    // a pointing hand over it.
    emit w_->lblUsage->linkActivated(QStringLiteral("usage"));
    QCOMPARE(balloons_->Shown.size(), 1);
    QCOMPARE(balloons_->Shown[0].Title, QStringLiteral("提示"));
    QCOMPARE(balloons_->Shown[0].Text,
             QStringLiteral("程序自动识别普通数字以及下标，上标需用户手动标识\n方法是在要变为上标"
                            "的数字或正负号前加字符“`”（数字1左面的键），“`”会自动被删去"));
    QCOMPARE(balloons_->Shown[0].Msecs, 5000);
    w_->btnFormatClick();
    QCOMPARE(balloons_->Shown.last().Msecs, 2000); // later balloons are short again
    QCOMPARE(w_->lblUsage->cursor().shape(), Qt::PointingHandCursor);
}

void PelbarWindowTest::fontChoiceKeepsColoursAndAlignment() {
    // The source gets "H2O" with the marks "._.", so each character has its own look.
    Fill(*w_->reSource->document(), QStringLiteral("H2O"), QStringLiteral("._."));
    QFont chosen(QStringLiteral("Liberation Serif"));
    chosen.setPointSize(20);
    chosen.setBold(true);
    w_->ApplySourceFont(chosen);
    for (int i = 0; i < 3; ++i) {
        const QTextCharFormat f = FormatAt(*w_->reSource->document(), i);
        // resolve fills the properties a character format leaves unset from the document's default
        // font. A run that leaves the family unset therefore still reports the chosen one.
        const QFont font = f.font().resolve(w_->reSource->document()->defaultFont());
        QCOMPARE(font.families().value(0), QStringLiteral("Liberation Serif"));
        QCOMPARE(font.pointSize(), 20);
        QVERIFY(font.bold());
        // The colour of each character still matches the look for its mark, so choosing a font
        // changes neither colours nor marks.
        QCOMPARE(f.foreground().color(), Look(i).foreground().color());
    }
    QCOMPARE(Marks(*w_->reSource->document()), QStringLiteral("._."));
    QCOMPARE(w_->reSource->font().families().value(0), QStringLiteral("Liberation Serif"));
    // The formatted result shows the chosen font too.
    w_->btnFormatClick();
    const QFont result = FormatAt(*w_->reTarget->document(), 0)
                             .font()
                             .resolve(w_->reTarget->document()->defaultFont());
    QCOMPARE(result.families().value(0), QStringLiteral("Liberation Serif"));
}

// A long text is not laid out again when the boxes change width (its lines never wrap): the
// scroll bars still follow the new size and reach every line, in the source and in the result.
void PelbarWindowTest::longTextFollowsTheBoxSize() {
    // 3000 lines, each ending in a newline, give 3001 blocks; the last one is empty.
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("%1: CuSO4 and (NH4)2SO4 in a line long enough to scroll sideways\n")
                    .arg(i);
    w_->reSource->setPlainText(text);
    w_->btnFormatClick();
    // A block counts as shown when its cursor rectangle lies vertically within the viewport.
    const auto lineShown = [](TRichTextBox* box, const QTextBlock& block) {
        const QRect shown = box->cursorRect(QTextCursor(block));
        return shown.top() >= 0 && shown.bottom() <= box->viewport()->height();
    };
    // The window grows and then shrinks, so the scroll ranges have to follow the size both ways.
    for (const QSize size : {QSize(600, 400), QSize(1000, 600), QSize(500, 300)}) {
        w_->resize(size);
        QCoreApplication::processEvents();
        for (TRichTextBox* box : {w_->reSource, w_->reTarget}) {
            const QString which = QStringLiteral("%1 at %2x%3")
                                      .arg(box == w_->reSource ? "reSource" : "reTarget")
                                      .arg(size.width())
                                      .arg(size.height());
            QCOMPARE(box->document()->blockCount(), 3001);
            QScrollBar* across = box->horizontalScrollBar();
            // The horizontal maximum has to equal the widest line minus the viewport width, within
            // one pixel for rounding.
            const int widest = qCeil(box->document()->documentLayout()->documentSize().width());
            QVERIFY2(qAbs(across->maximum() - (widest - box->viewport()->width())) <= 1,
                     qPrintable(which));
            QScrollBar* down = box->verticalScrollBar();
            down->setValue(down->maximum());
            QCoreApplication::processEvents();
            // Scrolled to the bottom, the last text line, just before the empty block, has to be
            // in view. Scrolled to the top, the first line is in view and the last one is not.
            const QTextBlock lastLine = box->document()->lastBlock().previous(); // then ""
            QVERIFY2(lineShown(box, lastLine), qPrintable(which));
            down->setValue(0);
            QCoreApplication::processEvents();
            QVERIFY2(lineShown(box, box->document()->firstBlock()), qPrintable(which));
            QVERIFY2(!lineShown(box, lastLine), qPrintable(which));
        }
    }
}

DESKTOP_OFFSCREEN_TEST_MAIN(PelbarWindowTest)
#include "tst_pelbarwindow.moc"
