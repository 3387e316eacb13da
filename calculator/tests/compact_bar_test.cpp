// The compact bar on the offscreen platform: its layout, live result, keys and candidate walk,
// the auto-hide at the screen's top edge, and the layout it keeps in the settings.
#include "EngineState.h"
#include "FormulaBox.h"
#include "Settings.h"
#include "Shell.h"
#include "Simple.h"
#include "SimpleAutoHide.h"
#include "chemlib.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <memory>

// Lets Qt::Key be stored in a QList column of the test data.
Q_DECLARE_METATYPE(Qt::Key)

class CompactBarTest : public QObject {
    Q_OBJECT
private:
    // The bar under test; cleanup resets it, so every test starts with no bar.
    std::unique_ptr<TSimpleForm> bar_;

    // Shows the bar, waits until the platform exposes it, then activates it and focuses the input
    // so key clicks land in reInput. Settings must be set before calling, since placement and
    // translucency are read when the bar is built and shown.
    void NewBar() {
        bar_ = std::make_unique<TSimpleForm>();
        bar_->show();
        QVERIFY(QTest::qWaitForWindowExposed(bar_.get()));
        bar_->activateWindow();
        bar_->reInput->setFocus();
    }
    QString Text() const { return bar_->reInput->toPlainText(); }
    QString Result() const { return bar_->edCResult->text(); }
    QString Selected() const { return bar_->reInput->textCursor().selectedText(); }
    void Type(const QString& text) { QTest::keyClicks(bar_->reInput, text); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(bar_->reInput, key, modifiers);
    }
    // Top of the primary screen, the edge that docking and sliding are measured against.
    int ScreenTop() const { return QGuiApplication::primaryScreen()->geometry().top(); }

private slots:
    // CompactModeActive is cleared here so the leave-compact-mode test can see that showing a bar
    // sets it.
    void init() {
        ResetEngineAndSettings();
        CompactModeActive = false;
    }
    void cleanup() { bar_.reset(); }

    // The 457 by 35 size here is the same bar rectangle that AutoHideTest works with.
    void layoutAsDocumented() {
        NewBar();
        QCOMPARE(bar_->size(), QSize(457, 35));
        QVERIFY(bar_->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(bar_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(bar_->windowTitle(), QString("简易模式"));
        QCOMPARE(bar_->lblInput->text(), QString("分子式"));
        QCOMPARE(bar_->lblInput->pos(), QPoint(8, 12));
        QCOMPARE(bar_->reInput->geometry(), QRect(51, 2, 185, 25));
        QCOMPARE(bar_->lblCResult->text(), QString("当前结果"));
        QCOMPARE(bar_->lblCResult->pos(), QPoint(242, 12));
        QCOMPARE(bar_->edCResult->geometry(), QRect(298, 4, 127, 26));
        QVERIFY(bar_->edCResult->isReadOnly());
        QCOMPARE(bar_->btnReturn->geometry(), QRect(427, 4, 28, 25));
        QCOMPARE(bar_->btnReturn->toolTip(), QString("返回完整模式"));
        // The labels' texts fit in front of their boxes.
        QVERIFY(bar_->lblInput->geometry().right() < bar_->reInput->x());
        QVERIFY(bar_->lblInput->sizeHint().width() <= bar_->lblInput->width());
        QVERIFY(bar_->lblCResult->sizeHint().width() <= bar_->lblCResult->width());
        QVERIFY(bar_->lblCResult->geometry().right() < bar_->edCResult->x());
    }

    void liveResult_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opCalc");
        QTest::addColumn<QString>("result");
        QTest::newRow("valid") << "H2O" << true << "18.0153";
        QTest::newRow("wrong case") << "nacl" << true << "";
        QTest::newRow("typed angle brackets") << "<H2O>" << true << "";
        QTest::newRow("live result off") << "H2O" << false << "";
        // Unlike the main window, a weight of zero shows nothing.
        QTest::newRow("zero weight") << "0H2O" << true << "";
        QTest::newRow("syntax error") << "H2O)" << true << "";
    }
    // OpCalc is set before the bar is built and the text is typed, so both the built bar and each
    // keystroke see it.
    void liveResult() {
        QFETCH(QString, typed);
        QFETCH(bool, opCalc);
        QFETCH(QString, result);
        Settings.OpCalc = opCalc;
        NewBar();
        Type(typed);
        QCOMPARE(Text(), typed);
        QCOMPARE(Result(), result);
    }

    // Column texts lists the box after each key in keys. With the readings CO and Co, Down or Up
    // gives Co, then CO, then Co again, so the walk wraps around the two readings in either
    // direction.
    void candidateWalk_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<Qt::Key>>("keys");
        QTest::addColumn<QStringList>("texts"); // the box after each key
        QTest::newRow("nacl, Enter")
            << "nacl" << QList<Qt::Key>{Qt::Key_Return} << QStringList{"NaCl"};
        QTest::newRow("nacl, Enter twice: the second takes nothing more")
            << "nacl" << QList<Qt::Key>{Qt::Key_Return, Qt::Key_Return}
            << QStringList{"NaCl", "NaCl"};
        QTest::newRow("co, Down x3 wraps")
            << "co" << QList<Qt::Key>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}
            << QStringList{"Co", "CO", "Co"};
        QTest::newRow("co, Up x3 wraps")
            << "co" << QList<Qt::Key>{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}
            << QStringList{"Co", "CO", "Co"};
        QTest::newRow("co, Down then Enter keeps the taken one")
            << "co" << QList<Qt::Key>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}
            << QStringList{"Co", "CO", "CO"};
        QTest::newRow("cuso4, Enter takes the most likely")
            << "cuso4" << QList<Qt::Key>{Qt::Key_Enter} << QStringList{"CuSO4"};
        QTest::newRow("no readings: Enter and Down change nothing")
            << "12" << QList<Qt::Key>{Qt::Key_Return, Qt::Key_Down} << QStringList{"12", "12"};
    }
    // Where a key changed the text, the taken reading must be wholly selected; the 12 row never
    // changes and skips that check.
    void candidateWalk() {
        QFETCH(QString, typed);
        QFETCH(QList<Qt::Key>, keys);
        QFETCH(QStringList, texts);
        NewBar();
        Type(typed);
        QCOMPARE(Result(), QString()); // no live result for the typed text in any row
        for (int i = 0; i < keys.size(); ++i) {
            Key(keys[i]);
            QCOMPARE(Text(), texts[i]);
            if (texts[i] != typed) QCOMPARE(Selected(), texts[i]); // taken: all selected
        }
    }

    // A taken reading gets its live result at once; typing more clears the taken state.
    void takenReadingHasItsLiveResult() {
        NewBar();
        Type("nacl");
        Key(Qt::Key_Return);
        QCOMPARE(Result(), QString("58.4425"));
        QVERIFY(bar_->candidates.Taken());
        // Typing on starts afresh.
        Key(Qt::Key_End);
        Type("2");
        QCOMPARE(Text(), QString("NaCl2"));
        QVERIFY(!bar_->candidates.Taken());
    }

    // The list holds CO before Co and Index starts at 1; taking Co moves Index to 2. After typing
    // on, the list is rebuilt for Co2 and Index is back at 1.
    void candidateIndexStartsAtTheMostLikely() {
        NewBar();
        Type("co");
        QCOMPARE(bar_->candidates.Items(), (QStringList{"CO", "Co"}));
        QCOMPARE(bar_->candidates.Index(), 1);
        Key(Qt::Key_Down); // takes Co, the index moves on
        QCOMPARE(bar_->candidates.Index(), 2);
        // Typing on searches the new text: the index is back at its most likely reading.
        Key(Qt::Key_End);
        Type("2");
        QCOMPARE(Text(), QString("Co2"));
        QCOMPARE(bar_->candidates.Items(), (QStringList{"CO2", "Co2"}));
        QCOMPARE(bar_->candidates.Index(), 1);
        QVERIFY(!bar_->candidates.Taken());
    }

    // Down with Shift or Control is not a walk key: the text stays as typed and nothing is taken.
    void arrowsWithModifiersAreNotTheWalk() {
        NewBar();
        Type("co");
        Key(Qt::Key_Down, Qt::ShiftModifier);
        Key(Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(Text(), QString("co"));
        QVERIFY(!bar_->candidates.Taken());
    }

    // Escape clears both the box and the result but leaves the bar on screen.
    void escapeEmptiesTheBox() {
        NewBar();
        Type("CuSO4");
        Key(Qt::Key_Escape);
        QCOMPARE(Text(), QString());
        QCOMPARE(Result(), QString());
        QVERIFY(bar_->isVisible());
    }

    // Neither Return nor Enter adds a line break, nor the plus sign that pasted lines are joined
    // with.
    void enterNeverBreaksTheLine() {
        NewBar();
        Type("H2O");
        Key(Qt::Key_Return);
        Key(Qt::Key_Enter);
        QVERIFY(!Text().contains('\n'));
        QVERIFY(!Text().contains('+'));
    }

    // Pasted lines are joined with a plus sign, and the live result is the weight of the joined
    // formula.
    void pastedLinesBecomeOneFormula() {
        NewBar();
        bar_->SetInputText("H2O\nNaCl");
        QCOMPARE(Text(), QString("H2O+NaCl"));
        QCOMPARE(Result(), QString("76.4577"));
    }

    // Each control character is sent as key text with Key_unknown, and none of them reaches the
    // box. Backspace and Tab, which carry control characters of their own, still delete and move
    // focus.
    void typedControlCharactersAreDropped() {
        NewBar();
        Type("NaCl");
        for (const char* control : {"\x01", "\x07", "\x0b", "\x1f"})
            QTest::sendKeyEvent(QTest::KeyAction::Click, bar_->reInput, Qt::Key_unknown,
                                QString::fromLatin1(control), Qt::NoModifier);
        QCOMPARE(Text(), QString("NaCl"));
        // The editing keys that carry control characters still edit.
        Key(Qt::Key_Backspace);
        QCOMPARE(Text(), QString("NaC"));
        Key(Qt::Key_Tab);
        QVERIFY(!bar_->reInput->hasFocus());
        QCOMPARE(Text(), QString("NaC"));
    }

    // The three ways are F9, the return button, and a double-click on the background at (5, 30).
    // Each must emit Closed once, clear CompactModeActive and hide the bar. Each pass builds a new
    // bar, replacing the previous one.
    void f9AndTheReturnButtonLeaveCompactMode() {
        for (int way = 0; way < 3; ++way) {
            NewBar();
            QVERIFY(CompactModeActive);
            QSignalSpy closed(bar_.get(), &TSimpleForm::Closed);
            if (way == 0) Key(Qt::Key_F9);
            if (way == 1) QTest::mouseClick(bar_->btnReturn, Qt::LeftButton);
            if (way == 2) QTest::mouseDClick(bar_.get(), Qt::LeftButton, {}, QPoint(5, 30));
            QCOMPARE(closed.size(), 1);
            QVERIFY(!CompactModeActive);
            QVERIFY(!bar_->isVisible());
        }
    }

    // The helper sends a press, four moves in quarter steps of by in global coordinates, and a
    // release, all straight to the widget. Trace: the background drag adds (60, 40); the drag from
    // the result label adds (-20, 10), giving (40, 50) in all. The zero move from the input label
    // leaves the position as it was.
    void dragsFromTheBackgroundAndTheLabels() {
        NewBar();
        auto drag = [](QWidget* widget, QPoint local, QPoint by) {
            const QPoint global = widget->mapToGlobal(local);
            QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(widget, &press);
            for (int step = 1; step <= 4; ++step) {
                const QPoint to = global + by * step / 4;
                QMouseEvent move(QEvent::MouseMove, widget->mapFromGlobal(to), to, Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(widget, &move);
            }
            QMouseEvent release(QEvent::MouseButtonRelease, widget->mapFromGlobal(global + by),
                                global + by, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(widget, &release);
        };
        const QPoint start = bar_->pos();
        drag(bar_.get(), QPoint(3, 31), QPoint(60, 40));
        QCOMPARE(bar_->pos(), start + QPoint(60, 40));
        drag(bar_->lblCResult, QPoint(5, 5), QPoint(-20, 10));
        QCOMPARE(bar_->pos(), start + QPoint(40, 50));
        // A click without a move is no drag.
        drag(bar_->lblInput, QPoint(5, 5), QPoint(0, 0));
        QCOMPARE(bar_->pos(), start + QPoint(40, 50));
        QVERIFY(bar_->isVisible());
    }

    // close() then CloseBar() must report Closed only once between them.
    void closeBoxLeavesCompactModeOnce() {
        NewBar();
        QSignalSpy closed(bar_.get(), &TSimpleForm::Closed);
        bar_->close();
        bar_->CloseBar(); // closing a closed bar is nothing more
        QCOMPARE(closed.size(), 1);
    }

    // Hiding is not closing: compact mode stays on, no Closed is emitted, and ShowBar brings the
    // bar back.
    void hidingFromTheTrayKeepsCompactMode() {
        NewBar();
        QSignalSpy closed(bar_.get(), &TSimpleForm::Closed);
        bar_->HideBar();
        QVERIFY(!bar_->IsShownToUser());
        QVERIFY(CompactModeActive);
        bar_->ShowBar();
        QVERIFY(bar_->IsShownToUser());
        QCOMPARE(closed.size(), 0);
    }

    // Saved positions at top 0 or -30 are kept as they are, and so is one far above every screen.
    // A position at (5000, 4000) falls back to the default (0, 4).
    void placedFromTheSettings_data() {
        QTest::addColumn<QPoint>("saved");
        QTest::addColumn<QPoint>("placed");
        QTest::newRow("default") << QPoint(0, 4) << QPoint(0, 4);
        QTest::newRow("docked") << QPoint(100, 0) << QPoint(100, 0);
        QTest::newRow("slid up when the program ended") << QPoint(100, -30) << QPoint(100, -30);
        QTest::newRow("on a screen that is gone") << QPoint(5000, 4000) << QPoint(0, 4);
        QTest::newRow("far above every screen") << QPoint(100, -500) << QPoint(100, -500);
    }
    // The bar is never shown here, so the checked position is the one the constructor set from the
    // settings.
    void placedFromTheSettings() {
        QFETCH(QPoint, saved);
        QFETCH(QPoint, placed);
        Settings.SimpleLeft = saved.x();
        Settings.SimpleTop = saved.y();
        TSimpleForm bar;
        QCOMPARE(bar.pos(), placed);
    }

    // StoreLayout copies the current position and whether the bar is open into the settings; once
    // CloseBar has run, isSimpleForm is stored as false.
    void storesItsLayout() {
        Settings.SimpleLeft = 120;
        Settings.SimpleTop = 0;
        NewBar();
        bar_->move(140, 1);
        bar_->StoreLayout();
        QCOMPARE(Settings.SimpleLeft, 140);
        QCOMPARE(Settings.SimpleTop, 1);
        QVERIFY(Settings.isSimpleForm);
        bar_->CloseBar();
        bar_->StoreLayout();
        QVERIFY(!Settings.isSimpleForm);
    }

    // AlphaBlend is on a 0 to 255 scale: 51 / 255 = 0.2. ApplyTranslucency reads the settings
    // again, so turning OpBlend off restores full opacity.
    void translucentAsTheSettingsSay() {
        Settings.OpBlend = true;
        Settings.AlphaBlend = 51;
        NewBar();
        QCOMPARE(bar_->windowOpacity(), 0.2);
        Settings.OpBlend = false;
        bar_->ApplyTranslucency();
        QCOMPARE(bar_->windowOpacity(), 1.0);
    }

    // The bar is docked at the screen top and the pointer is away. With the input focused, a tick
    // does not start the slide timer; with focus on the result box, it does. SlideUp puts the top
    // at ScreenTop + 5 - 35, so 5 px stay visible. A pointer 2 px below the edge lies on that
    // strip, and the next tick shows the bar whole and stops the timer.
    void slidesUpAndComesBack() {
        Settings.SimpleLeft = 100;
        Settings.SimpleTop = ScreenTop();
        NewBar();
        const QPoint away(400, 300);
        QCursor::setPos(away);
        // Typing in the bar keeps it in view.
        bar_->AutoHideTick();
        QVERIFY(!bar_->slideUpTimer->isActive());
        bar_->edCResult->setFocus();
        bar_->AutoHideTick();
        QVERIFY(bar_->slideUpTimer->isActive());
        bar_->SlideUp();
        QCOMPARE(bar_->y(), ScreenTop() + 5 - 35);
        QVERIFY(bar_->isVisible()); // its lowest 5 px stay on screen
        // The window system took the position: nothing more to do on the next polls.
        bar_->AutoHideTick();
        QCOMPARE(bar_->y(), ScreenTop() + 5 - 35);
        // The pointer on the strip brings it back whole.
        QCursor::setPos(QPoint(150, ScreenTop() + 2));
        bar_->AutoHideTick();
        QCOMPARE(bar_->y(), ScreenTop());
        QVERIFY(!bar_->slideUpTimer->isActive());
    }

    // A top 4 px below the edge counts as not docked (AutoHideTest docks at 0 and 2 but not 3), so
    // no timer starts and SlideUp leaves the bar where it is.
    void aBarBelowTheEdgeNeverHides() {
        Settings.SimpleLeft = 100;
        Settings.SimpleTop = ScreenTop() + 4;
        NewBar();
        QCursor::setPos(QPoint(400, 300));
        bar_->edCResult->setFocus();
        bar_->AutoHideTick();
        QVERIFY(!bar_->slideUpTimer->isActive());
        bar_->SlideUp();
        QCOMPARE(bar_->y(), ScreenTop() + 4);
    }

    // A formula put into a slid-up bar brings it down to ScreenTop + 2, fills and selects the
    // text, shows its weight, and starts the slide timer again.
    void copiedFormulaBringsASlidUpBarDown() {
        Settings.SimpleLeft = 100;
        Settings.SimpleTop = ScreenTop();
        NewBar();
        QCursor::setPos(QPoint(400, 300));
        bar_->edCResult->setFocus();
        bar_->AutoHideTick();
        bar_->SlideUp();
        QVERIFY(bar_->y() < ScreenTop());
        bar_->PutFormula("CuSO4");
        QCOMPARE(bar_->y(), ScreenTop() + 2);
        QCOMPARE(Text(), QString("CuSO4"));
        QCOMPARE(Selected(), QString("CuSO4"));
        QCOMPARE(Result(), QString("159.6086"));
        QVERIFY(bar_->slideUpTimer->isActive()); // it slides up again in due time
    }

    // A hidden bar is shown again by PutFormula; at the default top of 4 it is not docked, so it
    // is not moved.
    void copiedFormulaShowsAHiddenBar() {
        NewBar();
        bar_->HideBar();
        bar_->PutFormula("NaCl");
        QVERIFY(bar_->isVisible());
        QCOMPARE(Text(), QString("NaCl"));
        QCOMPARE(bar_->y(), 4); // not docked: stays where it was
    }
};

// The auto-hide decisions alone, with the window system's answers made up.
class AutoHideTest : public QObject {
    Q_OBJECT
private:
    // A 1280 by 800 screen at the origin and a bar of the compact bar's size at x 100; only the
    // top changes.
    const QRect screen{0, 0, 1280, 800};
    static QRect Bar(int top) { return QRect(100, top, 457, 35); }
    // Fills TAutoHideView in aggregate order: bar rectangle, screen, pointer, whether the pointer
    // is inside the bar, and the typing flag.
    TAutoHideView View(int top, QPoint pointer, bool typing = false) const {
        return {Bar(top), screen, pointer, Bar(top).contains(pointer), typing};
    }

private slots:
    // Tops 0 and 2 are docked and 3 is not. Bar(-30) spans y -30 to 4, so the pointer at y 2 is on
    // the strip and shows the bar, while y 6 is below it and restarts the slide timer.
    void tick_data() {
        QTest::addColumn<int>("top");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<bool>("typing");
        QTest::addColumn<int>("step");
        const QPoint away(600, 400), onStrip(200, 2), onBar(200, 20);
        QTest::newRow("docked at 0, pointer away")
            << 0 << away << false << int(TAutoHideStep::StartSlideTimer);
        QTest::newRow("docked at 2, pointer away")
            << 2 << away << false << int(TAutoHideStep::StartSlideTimer);
        QTest::newRow("top 3 is not docked") << 3 << away << false << int(TAutoHideStep::None);
        QTest::newRow("pointer on the bar") << 0 << onBar << false << int(TAutoHideStep::ShowFully);
        QTest::newRow("typing in the bar") << 0 << away << true << int(TAutoHideStep::ShowFully);
        QTest::newRow("slid up, pointer on the strip")
            << -30 << onStrip << false << int(TAutoHideStep::ShowFully);
        QTest::newRow("slid up, pointer below the strip")
            << -30 << QPoint(200, 6) << false << int(TAutoHideStep::StartSlideTimer);
    }
    void tick() {
        QFETCH(int, top);
        QFETCH(QPoint, pointer);
        QFETCH(bool, typing);
        QFETCH(int, step);
        TSimpleAutoHide autoHide;
        QCOMPARE(int(autoHide.Tick(View(top, pointer, typing))), step);
    }

    // SlideTop gives the new top through top and whether to hide through hide. Bar(0) gives 0 + 5
    // - 35 = -30. A bar already at -30, or at 10, gets false. On a screen whose top is -1024, a
    // bar 1 px below that top is docked and slides to -1054.
    void slideLeavesAFivePixelStrip() {
        TSimpleAutoHide autoHide;
        int top = 0;
        bool hide = true;
        QVERIFY(autoHide.SlideTop(Bar(0), screen, &top, &hide));
        QCOMPARE(top, -30);
        QVERIFY(!hide);
        QVERIFY(!autoHide.SlideTop(Bar(-30), screen, &top, &hide)); // already there
        QVERIFY(!autoHide.SlideTop(Bar(10), screen, &top, &hide));  // not docked
        // A second screen above the first: docked to its own top.
        const QRect upper(0, -1024, 1280, 1024);
        QVERIFY(autoHide.SlideTop(QRect(100, -1023, 457, 35), upper, &top, &hide));
        QCOMPARE(top, -1024 + 5 - 35);
    }

    // The bar is still at top 0 after the slide, as a refusing window manager leaves it. Ticks
    // return None until SlideChecks polls have passed, then HideAtEdge, and the slides count as
    // refused. The loop stops at 10 polls so a failure cannot hang. While hidden, only a pointer
    // at y 0 within the bar's x span shows it: x 900 lies outside 100 to 556, and y 1 is off the
    // edge. After that, SlideTop asks to hide at once.
    void refusedSlideFallsBackToHiding() {
        // A window manager that keeps windows on screen answers the slide with top 0.
        TSimpleAutoHide autoHide;
        int top = 0;
        bool hide = false;
        QVERIFY(autoHide.SlideTop(Bar(0), screen, &top, &hide));
        const QPoint away(600, 400);
        TAutoHideStep step = TAutoHideStep::None;
        int polls = 0;
        while (step == TAutoHideStep::None && polls < 10) {
            step = autoHide.Tick(View(0, away));
            ++polls;
        }
        QCOMPARE(int(step), int(TAutoHideStep::HideAtEdge));
        QCOMPARE(polls, TSimpleAutoHide::SlideChecks);
        QVERIFY(autoHide.HiddenAtEdge());
        QVERIFY(autoHide.SlidesRefused());
        // Hidden, it waits for the pointer at the top edge above it.
        QCOMPARE(int(autoHide.Tick(View(0, QPoint(900, 0)))), int(TAutoHideStep::None));
        QCOMPARE(int(autoHide.Tick(View(0, QPoint(200, 1)))), int(TAutoHideStep::None));
        QCOMPARE(int(autoHide.Tick(View(0, QPoint(200, 0)))), int(TAutoHideStep::ShowAtEdge));
        QVERIFY(!autoHide.HiddenAtEdge());
        // From now on a slide hides at once.
        QVERIFY(autoHide.SlideTop(Bar(0), screen, &top, &hide));
        QVERIFY(hide);
        QVERIFY(autoHide.HiddenAtEdge());
    }

    // The first tick still sees top 0 and returns None; the next sees -30 with the pointer away
    // from the strip and starts the slide timer, with no fallback recorded.
    void acceptedSlideNeedsNoFallback() {
        TSimpleAutoHide autoHide;
        int top = 0;
        bool hide = false;
        QVERIFY(autoHide.SlideTop(Bar(0), screen, &top, &hide));
        // The first poll still sees the old place, the next one the new.
        QCOMPARE(int(autoHide.Tick(View(0, QPoint(600, 400)))), int(TAutoHideStep::None));
        QCOMPARE(int(autoHide.Tick(View(-30, QPoint(600, 400)))),
                 int(TAutoHideStep::StartSlideTimer));
        QVERIFY(!autoHide.SlidesRefused());
        QVERIFY(!autoHide.HiddenAtEdge());
    }

    // Idle is true only when the bar is not docked and no slide is waiting. A pending SlideTop
    // keeps it false even for a bar at top 40.
    void idleOnlyWhenNothingIsDocked() {
        TSimpleAutoHide autoHide;
        QVERIFY(autoHide.Idle(Bar(4), screen));
        QVERIFY(!autoHide.Idle(Bar(2), screen));
        int top = 0;
        bool hide = false;
        autoHide.SlideTop(Bar(0), screen, &top, &hide);
        QVERIFY(!autoHide.Idle(Bar(40), screen)); // a slide still waits for its answer
    }
};

// Runs both test classes under one QApplication. Each object lives in its own scope, so it is
// destroyed before the next runs. The results are ORed, so a failure in either class gives a
// nonzero exit status.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int status = 0;
    {
        CompactBarTest bar;
        status |= QTest::qExec(&bar, argc, argv);
    }
    {
        AutoHideTest autoHide;
        status |= QTest::qExec(&autoHide, argc, argv);
    }
    return status;
}
#include "compact_bar_test.moc"
