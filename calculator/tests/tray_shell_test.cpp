// The main window with its tray icon, balloons and compact bar, on the offscreen platform with a
// recording balloon sender and a tray that is there or not: hiding into the tray, the tray menu,
// copied formulas, the balloon's click and compact mode.
#include "AppWindows.h"
#include "BalloonTexts.h"
#include "EngineState.h"
#include "Main.h"
#include "Setting.h"
#include "Settings.h"
#include "Shell.h"
#include "ShellFakes.h"
#include "Simple.h"
#include "Tray.h"
#include "TrayRules.h"
#include "chemlib.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <memory>

// Registers the situation struct with Qt's meta-type system, so that menuRules_data can add it as
// a column and menuRules can QFETCH it back out of each row.
Q_DECLARE_METATYPE(TTraySituation)

// Stand-ins for windows of other parts of the program, known to the tray by their form names.
struct TNamedDialog : QDialog {
    // The object name is the only thing this sets, and it is what makes the dialog count as that
    // window; without a parent the dialog is a top-level window of its own.
    explicit TNamedDialog(const char* formName, QWidget* parent = nullptr) : QDialog(parent) {
        setObjectName(formName);
    }
};

// Each test slot gets a fresh main form from init and loses it in cleanup, while program-wide
// state (Settings, the compact-mode globals, the engine) is reset by hand in NewForm, because it
// outlives any one form.
class TrayShellTest : public QObject {
    Q_OBJECT
private:
    // Lives as long as the test object, so the INI path stays the same across all slots; init
    // deletes the file instead of making a new folder.
    QTemporaryDir dir_;
    // Owned here; the fakes below are owned by the form's tray once handed over.
    std::unique_ptr<TMainForm> form_;
    // Non-owning pointer into the recorder that the tray owns after SetBalloonSender; valid only
    // while form_ lives, and replaced by every NewForm.
    TFakeBalloonSender* balloons_ = nullptr;
    // Non-owning like balloons_; tests call Appear, GoAway and ComeUnannounced on it to make the
    // tray come and go.
    TFakeTrayProbe* probe_ = nullptr;
    // Read at call time by the lambda given to SetApplicationActiveCheck, so a test can flip it
    // between calls to say whether this program counts as active.
    bool appActive_ = false;

    QString IniPath() const { return dir_.filePath("Zerafin.INI"); }

    // The order matters: the old form goes first, shared state is reset next, then a new form is
    // built and its tray gets the recording fakes, which take the place of whatever senders it
    // made itself.
    void NewForm(bool trayAvailable = true) {
        form_.reset();
        ResetEngineAndSettings();
        // These globals outlive a form, so without resetting them a test could start in compact
        // mode, or with the compact hint already counted as given, by a previous test.
        SavedMainState = Qt::WindowNoState;
        StateBeforeCompact = Qt::WindowNoState;
        CompactModeActive = false;
        CompactHintShown = false;
        appActive_ = false;
        // External-program hooks are stubbed out: every lookup finds nothing, and every start or
        // open reports success without launching anything.
        TExternalPrograms programs;
        programs.FindProgram = [](const QString&) { return QString(); };
        programs.StartProgram = [](const QString&) { return true; };
        programs.OpenFile = [](const QString&) { return true; };
        form_ = std::make_unique<TMainForm>(IniPath(), programs);
        auto balloons = std::make_unique<TFakeBalloonSender>();
        balloons_ = balloons.get();
        form_->tray->SetBalloonSender(std::move(balloons));
        // trayAvailable false stands for a desktop without a tray, which changes where hiding and
        // minimising send the window.
        auto probe = std::make_unique<TFakeTrayProbe>(trayAvailable);
        probe_ = probe.get();
        form_->tray->SetTrayProbe(std::move(probe));
        // Captures this, not the value, so later assignments to appActive_ take effect.
        form_->SetApplicationActiveCheck([this] { return appActive_; });
    }
    // In compact mode only the bar shows, so waiting for the main window to be exposed would fail;
    // the wait is made only in normal mode.
    void Start(bool compact = false) {
        form_->ShowAtStart(compact);
        if (!compact) QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }
    // Dereferences simpleForm without a check, so it needs a form that has made its compact bar.
    TSimpleForm& Bar() const { return *form_->simpleForm; }
    // In compact mode the main window's controls and menus are off (the window itself stays on,
    // so that the dialogs it owns still work).
    bool MainContentEnabled() const {
        // The window, its central widget and its menu bar must all be enabled; compact mode
        // switches off the latter two while the window itself stays enabled for its dialogs.
        const bool central = form_->centralWidget()->isEnabled();
        const bool menus = form_->menuBar()->isEnabled();
        return central && menus && form_->isEnabled();
    }
    // Hands the text straight to ClipboardChanged, bypassing the system clipboard, and returns the
    // newest balloon's id only if the count grew, else 0; so 0 here means no balloon was raised.
    quint32 FormulaBalloon(const QString& copied) {
        const int before = static_cast<int>(balloons_->shown.size());
        form_->ClipboardChanged(copied);
        return balloons_->shown.size() > before ? balloons_->Last().id : 0;
    }
    // Runs the tray's popup handler first so captions and enabled states are recomputed from the
    // current windows, then reads them into the same struct PopTrayState fills, so live widgets
    // can be checked against the rule table.
    TTrayMenuState MenuNow() {
        form_->tray->popTrayPopup();
        TTrayMenuState m;
        m.showCaption = form_->tray->NShow->text();
        m.simpleCaption = form_->tray->nSimple->text();
        m.clipChecked = form_->tray->nClip->isChecked();
        m.windowCommandsEnabled = form_->tray->NShow->isEnabled();
        m.clipEnabled = form_->tray->nClip->isEnabled();
        return m;
    }

private slots:
    void init() {
        // Removing the INI makes each test start from defaults rather than from what a previous
        // test saved through SaveAll.
        QFile::remove(IniPath());
        NewForm();
    }
    void cleanup() {
        // The form goes first, taking dialogs it parents with it; any other top-level dialog still
        // alive is deleted, so a later test's window checks do not find it.
        form_.reset();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(window)) delete window;
    }

    // Start-up.

    void startsInTheMainWindowWithTheShortHint() {
        // Exactly one balloon is expected: the start hint, shown for 5000 ms.
        Start();
        QVERIFY(form_->isVisible());
        QVERIFY(!Bar().isVisible());
        QCOMPARE(balloons_->shown.size(), 1);
        QCOMPARE(balloons_->Last().title, QString("Zerafin提示"));
        QCOMPARE(balloons_->Last().text, QString("您可以从这里切换到简易窗口模式。"));
        QCOMPARE(balloons_->Last().msecs, 5000);
    }

    void startsInCompactModeWithTheLongHint() {
        Start(true);
        QVERIFY(Bar().isVisible());
        QVERIFY(CompactModeActive);
        QVERIFY(!form_->isVisible());
        QVERIFY(!MainContentEnabled());
        QCOMPARE(balloons_->shown.size(), 1);
        QCOMPARE(balloons_->Last().text, CompactStartHintText);
        // The hint about the auto-hide was given: entering compact mode again says nothing more.
        Bar().CloseBar();
        QVERIFY(form_->isVisible());
        form_->CompactModeClick();
        QCOMPARE(balloons_->shown.size(), 1);
    }

    void startHintWaitsForALateTray() {
        // Without a tray no balloon can show, so the hint is held until the probe reports the
        // tray; a second report must not repeat it.
        NewForm(false);
        Start();
        QVERIFY(balloons_->shown.isEmpty());
        probe_->Appear();
        QCOMPARE(balloons_->shown.size(), 1);
        QCOMPARE(balloons_->Last().text, StartHintText);
        probe_->Appear(); // told twice, shown once
        QCOMPARE(balloons_->shown.size(), 1);
    }

    // Hiding into the tray, and the task bar without one.

    void closeBox_data() {
        // Four rows cross tray present or absent with normal or maximised, since both hiding and
        // restoring depend on each.
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("tray, normal") << true << false;
        QTest::newRow("tray, maximised") << true << true;
        QTest::newRow("no tray, normal") << false << false;
        QTest::newRow("no tray, maximised") << false << true;
    }
    void closeBox() {
        QFETCH(bool, tray);
        QFETCH(bool, maximised);
        NewForm(tray);
        Start();
        if (maximised) form_->showMaximized();
        // close() returning false means the close event was ignored and the program keeps running.
        QVERIFY(!form_->close()); // refused: only "退出(&X)" ends the program
        if (tray) {
            QVERIFY(!form_->isVisible());
        } else {
            // Nowhere to hide it: it stays reachable on the task bar.
            QVERIFY(form_->isVisible());
            QVERIFY(form_->isMinimized());
        }
        // The maximised flag must be saved at close time, so that the tray click below can restore
        // a maximised window as maximised.
        QCOMPARE(bool(SavedMainState & Qt::WindowMaximized), maximised);
        // Called directly, so it also runs in the no-tray rows, where it restores the minimised
        // window with the saved state.
        form_->tray->TrayIconClick();
        QVERIFY(form_->MainVisible());
        QCOMPARE(form_->isMaximized(), maximised);
    }

    void minimiseGoesIntoTheTray() {
        Start();
        form_->showMaximized();
        form_->showMinimized();
        // QTRY_VERIFY polls, since hiding after a minimise happens later, through the event loop,
        // not inside showMinimized.
        QTRY_VERIFY(!form_->isVisible());
        form_->tray->TrayIconClick();
        QVERIFY(form_->MainVisible());
        QVERIFY(form_->isMaximized());
    }

    void minimiseWithoutTrayStaysOnTheTaskBar() {
        NewForm(false);
        Start();
        form_->showMinimized();
        // Gives any deferred hide the time to run, so the checks below show that none happened.
        QTest::qWait(50);
        QVERIFY(form_->isVisible());
        QVERIFY(form_->isMinimized());
    }

    void windowsComeBackWhenTheTrayGoesAway() {
        Start();
        form_->close();
        QVERIFY(!form_->isVisible());
        // The timer's check is called by hand; with the probe reporting a tray, nothing may
        // change.
        form_->tray->CheckTrayStillThere();
        QVERIFY(!form_->isVisible()); // the tray is there: it stays hidden
        probe_->GoAway();
        form_->tray->CheckTrayStillThere();
        QVERIFY(form_->isVisible());
        QVERIFY(form_->isMinimized());
        // The compact bar, hidden from the tray, likewise.
        probe_->Appear();
        form_->CompactModeClick();
        form_->tray->TrayIconClick();
        QVERIFY(!Bar().isVisible());
        probe_->GoAway();
        form_->tray->CheckTrayStillThere();
        QVERIFY(Bar().isVisible());
        QVERIFY(!form_->isVisible());
        // The watch stays running after the tray is gone, so the tray can be noticed if it
        // returns.
        QVERIFY(form_->tray->trayWatch->isActive());
    }

    void trayThatComesLateGetsTheIcon() {
        NewForm(false);
        Start();
        QVERIFY(!form_->tray->trayIcon->isVisible());
        // The tray exists but no notice is sent, so the icon only appears once CheckTrayStillThere
        // polls for it.
        probe_->ComeUnannounced();
        // Until the icon is in the tray, the window must not hide into it.
        form_->close();
        QVERIFY(form_->isVisible());
        QVERIFY(form_->isMinimized());
        // Restores the minimised window before the poll, so the close after it tests hiding from a
        // visible window.
        form_->ShowSaved(true);
        form_->tray->CheckTrayStillThere();
        QVERIFY(form_->tray->trayIcon->isVisible());
        QCOMPARE(balloons_->Last().text, StartHintText); // the hint that waited for it
        form_->close();
        QVERIFY(!form_->isVisible());
    }

    void trayClickAndShowItemToggleTheWindow() {
        Start();
        // Runs the same toggle twice, once by icon click and once by menu item, since both paths
        // must flip visibility and the item's caption.
        for (bool byMenu : {false, true}) {
            auto toggle = [&] {
                if (byMenu)
                    form_->tray->NShow->trigger();
                else
                    form_->tray->TrayIconClick();
            };
            toggle();
            QVERIFY(!form_->isVisible());
            QCOMPARE(MenuNow().showCaption, QString("显示窗口(&P)"));
            toggle();
            QVERIFY(form_->MainVisible());
            QCOMPARE(MenuNow().showCaption, QString("隐藏窗口(&P)"));
        }
    }

    void secondStartBringsTheWindowBack() {
        Start();
        form_->close();
        QVERIFY(!form_->isVisible());
        // ResetForm is the path a second start uses here: it must bring the window back from the
        // tray, and also leave compact mode with the main content enabled again.
        form_->ResetForm();
        QVERIFY(form_->MainVisible());
        // Also out of compact mode.
        form_->CompactModeClick();
        QVERIFY(CompactModeActive);
        form_->ResetForm();
        QVERIFY(!CompactModeActive);
        QVERIFY(!Bar().isVisible());
        QVERIFY(form_->MainVisible());
        QVERIFY(MainContentEnabled());
    }

    // The tray menu.

    void menuRules_data() {
        // Besides the two captions, the columns give whether the window commands and the clip item
        // are enabled, and whether a tray click and the show command are ignored.
        QTest::addColumn<TTraySituation>("situation");
        QTest::addColumn<QString>("show");
        QTest::addColumn<QString>("simple");
        QTest::addColumn<bool>("commands");
        QTest::addColumn<bool>("clip");
        QTest::addColumn<bool>("clickIgnored");
        QTest::addColumn<bool>("showIgnored");
        // s carries over from row to row with one or two fields changed, so "compact bar hidden"
        // still has compactMode true and mainVisible false from the rows above it.
        TTraySituation s;
        s.mainVisible = true;
        QTest::newRow("main window shown")
            << s << "隐藏窗口(&P)"
            << "切换到简易模式(&S)" << true << true << false << false;
        s.mainVisible = false;
        QTest::newRow("in the tray") << s << "显示窗口(&P)"
                                     << "切换到简易模式(&S)" << true << true << false << false;
        s.compactMode = true;
        s.barVisible = true;
        QTest::newRow("compact bar shown")
            << s << "隐藏窗口(&P)"
            << "切换到完整模式(&S)" << true << true << false << false;
        s.barVisible = false;
        QTest::newRow("compact bar hidden")
            << s << "显示窗口(&P)"
            << "切换到完整模式(&S)" << true << true << false << false;
        // Dialog rows start from a fresh situation with the main window shown; the settings dialog
        // also turns off the clip item, and it makes both the click and the show command ignored.
        TTraySituation dialog;
        dialog.mainVisible = true;
        dialog.settings = true;
        QTest::newRow("settings open") << dialog << "隐藏窗口(&P)"
                                       << "切换到简易模式(&S)" << false << false << true << true;
        dialog.settings = false;
        // With the batch window open, the clip item stays enabled, and only the tray click is
        // ignored, not the show command.
        dialog.batch = true;
        QTest::newRow("batch open") << dialog << "隐藏窗口(&P)"
                                    << "切换到简易模式(&S)" << false << true << true << false;
        dialog.batch = false;
        // A pointer to member picks one flag per pass; each is set alone on a copy, giving three
        // rows with the same name and the same expected results.
        for (bool TTraySituation::*open :
             {&TTraySituation::history, &TTraySituation::historyRTF, &TTraySituation::about}) {
            TTraySituation one = dialog;
            one.*open = true;
            QTest::newRow("history, report or about open")
                << one << "隐藏窗口(&P)"
                << "切换到简易模式(&S)" << false << true << true << true;
        }
        // A default situation with only the clip watch off; its expected show caption asks to show
        // the window.
        TTraySituation clipOff;
        clipOff.clipOn = false;
        QTest::newRow("watch off") << clipOff << "显示窗口(&P)"
                                   << "切换到简易模式(&S)" << true << true << false << false;
    }
    void menuRules() {
        QFETCH(TTraySituation, situation);
        QFETCH(QString, show);
        QFETCH(QString, simple);
        QFETCH(bool, commands);
        QFETCH(bool, clip);
        QFETCH(bool, clickIgnored);
        QFETCH(bool, showIgnored);
        // PopTrayState works from the struct alone, with no widgets, so the rules can be checked
        // without windows.
        const TTrayMenuState m = PopTrayState(situation);
        QCOMPARE(m.showCaption, show);
        QCOMPARE(m.simpleCaption, simple);
        // The clip item's check mark must follow clipOn in every row, so it needs no column of its
        // own.
        QCOMPARE(m.clipChecked, situation.clipOn);
        QCOMPARE(m.windowCommandsEnabled, commands);
        QCOMPARE(m.clipEnabled, clip);
        QCOMPARE(TrayClickIgnored(situation), clickIgnored);
        QCOMPARE(ShowCommandIgnored(situation), showIgnored);
    }

    void menuHasEveryItem() {
        QStringList captions;
        // Separators become "-", and items in submenus get their submenu's caption and " > " in
        // front, so one flat list checks order and nesting together.
        std::function<void(QMenu*, QString)> walk = [&](QMenu* menu, QString prefix) {
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    captions << prefix + "-";
                else if (action->menu())
                    walk(action->menu(), prefix + action->text() + " > ");
                else
                    captions << prefix + action->text();
            }
        };
        walk(form_->tray->popTray, "");
        QCOMPARE(captions,
                 (QStringList{"显示窗口(&P)", "切换到简易模式(&S)", "-", "监视剪贴板(&C)", "-",
                              "历史记录...", "工具(&T) > 批量计算...", "工具(&T) > 不饱和度计算...",
                              "工具(&T) > -", "工具(&T) > 数学计算器", "选项(&O)", "-",
                              "帮助(&H) > 帮助主题", "帮助(&H) > -", "帮助(&H) > 关于(&A)...", "-",
                              "退出(&X)"}));
        // The show item is the default action; F1 is checked on the tray's help item.
        QCOMPARE(form_->tray->popTray->defaultAction(), form_->tray->NShow);
        QCOMPARE(form_->tray->helpAction->shortcut(), QKeySequence(Qt::Key_F1));
    }

    void openWindowsDisableTheWindowCommands() {
        Start();
        // The settings dialog has the form as parent while the other two are top-level; both kinds
        // must be found as showing.
        QDialog settings(form_.get());
        settings.setObjectName("SettingForm");
        TNamedDialog batch("frmBatch");
        TNamedDialog history("frmHistory");
        QCOMPARE(MenuNow().windowCommandsEnabled, true);

        settings.show();
        QVERIFY(IsShowing(TAppWindow::SettingForm));
        TTrayMenuState m = MenuNow();
        QVERIFY(!m.windowCommandsEnabled);
        QVERIFY(!m.clipEnabled);
        // With settings open, simple mode is off too, but the calculator, help and exit stay
        // usable.
        QVERIFY(!form_->tray->nSimple->isEnabled());
        QVERIFY(form_->tray->calculatorAction->isEnabled());
        QVERIFY(form_->tray->helpAction->isEnabled());
        QVERIFY(form_->tray->nExit->isEnabled());
        form_->tray->TrayIconClick();
        form_->tray->NShowClick();
        // The window stayed visible, so neither the click nor the show command hid it.
        QVERIFY(form_->MainVisible()); // both did nothing
        settings.hide();

        batch.show(); // known by its class
        QVERIFY(IsShowing(TAppWindow::frmBatch));
        m = MenuNow();
        QVERIFY(!m.windowCommandsEnabled);
        QVERIFY(m.clipEnabled);
        form_->tray->TrayIconClick();
        QVERIFY(form_->MainVisible());
        batch.hide();

        history.show();
        // With the history window open the show command is ignored; once it is hidden, the same
        // command hides the main window again.
        form_->tray->NShowClick();
        QVERIFY(form_->MainVisible());
        history.hide();
        form_->tray->NShowClick();
        QVERIFY(!form_->isVisible());
    }

    void windowItemsFollowTheirCommands() {
        Start();
        // With no window showing, every window command of the tray is on.
        form_->tray->popTrayPopup();
        for (QAction* item :
             {form_->tray->historyAction, form_->tray->batchAction, form_->tray->unsaturationAction,
              form_->tray->optionsAction, form_->tray->aboutAction})
            QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
        QVERIFY(form_->tray->nSimple->isEnabled());
        // A command that is off has its tray item off.
        form_->historyAction->setEnabled(false);
        form_->tray->popTrayPopup();
        QVERIFY(!form_->tray->historyAction->isEnabled());
        // Once the command is on again, its tray item is on and runs it.
        form_->historyAction->setEnabled(true);
        // Spies on the form's action, not the tray item, to show the tray item runs the form's
        // command.
        QSignalSpy ran(form_->historyAction, &QAction::triggered);
        form_->tray->popTrayPopup();
        QVERIFY(form_->tray->historyAction->isEnabled());
        // The command opens the history window modally: close it once it shows.
        QTimer::singleShot(0, this, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        form_->tray->historyAction->trigger();
        QCOMPARE(ran.size(), 1);
        // A settings dialog without a parent still switches the item off on the next popup.
        QDialog settings;
        settings.setObjectName("SettingForm");
        settings.show();
        form_->tray->popTrayPopup();
        QVERIFY(!form_->tray->historyAction->isEnabled());
    }

    void clipItemTogglesTheWatch() {
        Start();
        // The watch starts on; each trigger flips Settings.Clip, and while it is off a copied
        // formula raises no balloon.
        QVERIFY(MenuNow().clipChecked);
        form_->tray->nClip->trigger();
        QVERIFY(!Settings.Clip);
        QVERIFY(!MenuNow().clipChecked);
        QCOMPARE(FormulaBalloon("NaCl"), 0u);
        form_->tray->nClip->trigger();
        QVERIFY(Settings.Clip);
        QVERIFY(FormulaBalloon("NaCl") != 0);
    }

    // Copied formulas and their balloon.

    void copiedFormulaRaisesItsBalloon() {
        Start();
        // Goes through the real clipboard: the spaces and newline are trimmed, so the title is
        // "H2O", and QTRY waits for the change to be delivered.
        QApplication::clipboard()->setText("  H2O\n");
        QTRY_COMPARE(balloons_->Last().title, QString("H2O"));
        QCOMPARE(balloons_->Last().text, QString("18.0153\r\n\r\n点击此处获得详细结果..."));
        QCOMPARE(balloons_->Last().msecs, 5000);
        // With Precise at 2, NaCl's mass of 58.4425 is shown as 58.44 in the balloon text.
        Settings.Precise = 2;
        QApplication::clipboard()->setText("NaCl");
        QTRY_COMPARE(balloons_->Last().title, QString("NaCl"));
        QCOMPARE(balloons_->Last().text, FormulaBalloonText("58.44"));
    }

    void ownCopiesAreEvaluatedToo() {
        Start();
        // The form's own copy buttons go through the clipboard as well, and their text is
        // evaluated like any other copy.
        form_->SetInputText("CuSO4");
        form_->CopyPlainTextClick();
        QTRY_COMPARE(balloons_->Last().title, QString("CuSO4"));
        QCOMPARE(balloons_->Last().text, FormulaBalloonText("159.6086"));
        form_->SetInputText("H2O");
        form_->CopyRichTextClick();
        QTRY_COMPARE(balloons_->Last().title, QString("H2O"));
    }

    void textsThatAreNoFormulaRaiseNothing() {
        Start();
        const int hints = static_cast<int>(balloons_->shown.size());
        // Lowercase, a bare number, empty text, a tag-like text and a spaced formula must each
        // raise nothing.
        for (const char* text : {"nacl", "12.5", "", "<Ph>", "Na Cl"})
            QCOMPARE(FormulaBalloon(text), 0u);
        QCOMPARE(balloons_->shown.size(), hints);
    }

    void balloonClickShowsTheFullResult() {
        Start();
        form_->close();
        QVERIFY(!form_->isVisible());
        // Two balloons are raised; clicking the older one must load NaCl and not the newer H2O, so
        // each id keeps its own formula.
        const quint32 nacl = FormulaBalloon("NaCl");
        FormulaBalloon("H2O");
        balloons_->Click(nacl); // an older balloon still on screen
        QVERIFY(form_->MainVisible());
        QCOMPARE(form_->InputText(), QString("NaCl"));
        // The full result keeps four decimals, unlike the balloon's Precise setting.
        QCOMPARE(form_->edResult->text(), QString("58.4425"));
        QCOMPARE(form_->reMole->toPlainText(), QString("NaCl"));
    }

    void hintBalloonClickDoesNothing() {
        Start();
        // The id of the start hint: clicking it, or an id never raised, leaves the window hidden
        // and the input empty.
        const quint32 hint = balloons_->Last().id;
        form_->close();
        balloons_->Click(hint);
        balloons_->Click(12345); // not ours
        QVERIFY(!form_->isVisible());
        QCOMPARE(form_->InputText(), QString());
    }

    void balloonClickClosesOpenDialogs() {
        Start();
        const quint32 id = FormulaBalloon("CuSO4");
        QDialog about(form_.get());
        about.setObjectName("AboutBox");
        TNamedDialog history("frmHistory"); // open, not modal
        history.show();
        int result = -1;
        // Runs inside about.exec()'s loop; the click must end the modal dialog as rejected and
        // hide the modeless history window before showing the result.
        QTimer::singleShot(0, this, [&] {
            QVERIFY(about.isVisible());
            balloons_->Click(id);
        });
        result = about.exec();
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(!about.isVisible());
        QVERIFY(!history.isVisible());
        QCOMPARE(form_->edResult->text(), QString("159.6086"));
    }

    // Compact mode.

    void compactModeReplacesTheMainWindow() {
        Start();
        // F9 is the compact-mode shortcut; entering raises one hint balloon with the hint title.
        QVERIFY(form_->compactModeAction->isEnabled());
        QCOMPARE(form_->compactModeAction->shortcut(), QKeySequence(Qt::Key_F9));
        const int before = static_cast<int>(balloons_->shown.size());
        form_->compactModeAction->trigger();
        QVERIFY(CompactModeActive);
        QVERIFY(Bar().isVisible());
        QVERIFY(!form_->isVisible());
        QVERIFY(!MainContentEnabled());
        QCOMPARE(balloons_->shown.size(), before + 1);
        QCOMPARE(balloons_->Last().title, HintBalloonTitle);
        QCOMPARE(balloons_->Last().text, CompactHintText);
        QCOMPARE(MenuNow().simpleCaption, QString("切换到完整模式(&S)"));
        QCOMPARE(MenuNow().showCaption, QString("隐藏窗口(&P)"));
        // The tray's simple item switches back; the second trigger enters compact mode again
        // without another hint.
        form_->tray->nSimple->trigger(); // back
        QVERIFY(!CompactModeActive);
        QVERIFY(form_->MainVisible());
        form_->tray->nSimple->trigger();
        QCOMPARE(balloons_->shown.size(), before + 1); // the hint comes once per run
    }

    void leavingCompactModeRestoresTheState_data() {
        // Window states are passed as ints, as Qt::WindowStates is not a registered QTest column
        // type.
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("normal") << int(Qt::WindowNoState) << int(Qt::WindowNoState);
        QTest::newRow("maximised") << int(Qt::WindowMaximized) << int(Qt::WindowMaximized);
        // Minimised before compact mode comes back as normal rather than minimised.
        QTest::newRow("minimised counts as normal")
            << int(Qt::WindowMinimized) << int(Qt::WindowNoState);
    }
    void leavingCompactModeRestoresTheState() {
        QFETCH(int, before);
        QFETCH(int, after);
        // With a tray, minimising would hide the window into it, so the no-tray form keeps it on
        // the task bar in the minimised state.
        NewForm(false); // minimised stays on the task bar, where compact mode can start from
        Start();
        form_->setWindowState(Qt::WindowStates(before));
        form_->CompactModeClick();
        QVERIFY(!form_->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&Bar())); // the bar takes the keyboard
        // F9 pressed in the bar's input leaves compact mode just like the menu action.
        QTest::keyClick(Bar().reInput, Qt::Key_F9);
        QVERIFY(!CompactModeActive);
        QVERIFY(form_->isVisible());
        QCOMPARE(int(form_->windowState()), after);
    }

    void copiedFormulaGoesIntoTheBarWhileAnotherProgramIsActive() {
        Start(true);
        // While this program is active a copied formula only raises its balloon; the returned id
        // is ignored here.
        appActive_ = true; // the bar itself is active: only the balloon
        FormulaBalloon("NaCl");
        QCOMPARE(Bar().InputText(), QString());
        appActive_ = false;
        // With another program active, the formula also goes into the bar and is computed there:
        // CuSO4 gives 159.6086.
        QVERIFY(FormulaBalloon("CuSO4") != 0);
        QCOMPARE(Bar().InputText(), QString("CuSO4"));
        QCOMPARE(Bar().edCResult->text(), QString("159.6086"));
        // Not in compact mode: the bar stays out of it.
        Bar().CloseBar();
        // Outside compact mode the hidden bar keeps its old input and stays hidden.
        FormulaBalloon("H2O");
        QVERIFY(!Bar().isVisible());
        QCOMPARE(Bar().InputText(), QString("CuSO4"));
    }

    void balloonClickInCompactModeReturnsToTheMainWindow() {
        Start(true);
        // Nested brackets are evaluated: Fe2(SO4)3 gives 399.8778.
        const quint32 id = FormulaBalloon("Fe2(SO4)3");
        balloons_->Click(id);
        QVERIFY(!CompactModeActive);
        QVERIFY(!Bar().isVisible());
        QVERIFY(form_->MainVisible());
        QVERIFY(MainContentEnabled());
        QCOMPARE(form_->InputText(), QString("Fe2(SO4)3"));
        QCOMPARE(form_->edResult->text(), QString("399.8778"));
    }

    void trayShowsAndHidesTheBarInCompactMode() {
        Start(true);
        // In compact mode the tray click toggles the bar, not the main window, and compact mode
        // stays on.
        form_->tray->TrayIconClick();
        QVERIFY(!Bar().isVisible());
        QVERIFY(CompactModeActive);
        QVERIFY(!form_->isVisible());
        QCOMPARE(MenuNow().showCaption, QString("显示窗口(&P)"));
        form_->tray->NShowClick();
        QVERIFY(Bar().isVisible());
        QVERIFY(!form_->isVisible());
    }

    // The settings dialog's effects in compact mode: the bar takes the translucency, the main
    // window keeps its on-top state (the bar is always on top), and the on-top box is off.

    void applySettings_data() {
        QTest::addColumn<bool>("compact");
        QTest::newRow("main window") << false;
        QTest::newRow("compact mode") << true;
    }
    void applySettings() {
        QFETCH(bool, compact);
        Start(compact);
        // AlphaBlend 153 out of 255 gives an opacity of 0.6; the checks multiply back by 255 and
        // round, to avoid comparing floating-point values.
        Settings.OpBlend = true;
        Settings.AlphaBlend = 153;
        Settings.OpOnTop = true;
        form_->ApplySettings();
        QCOMPARE(qRound(Bar().windowOpacity() * 255), 153);
        QCOMPARE(qRound(form_->windowOpacity() * 255), 153);
        QCOMPARE(form_->isVisible(), !compact); // applying the settings does not bring it back
        // In compact mode the main window loses its on-top flag and its action is unchecked, while
        // the bar keeps it in both rows.
        QCOMPARE(bool(form_->windowFlags() & Qt::WindowStaysOnTopHint), !compact);
        QCOMPARE(form_->onTopAction->isChecked(), !compact);
        QVERIFY(Bar().windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(Bar().isVisible(), compact);
        if (!compact) return;
        // Back in the main window, the next settings apply to it in full.
        Bar().CloseBar();
        // Back in the main window with blending off, the bar's opacity returns to 1.0 and the main
        // window takes the on-top setting.
        Settings.OpBlend = false;
        form_->ApplySettings();
        QCOMPARE(Bar().windowOpacity(), 1.0);
        QVERIFY(form_->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(form_->onTopAction->isChecked());
        QVERIFY(form_->isVisible());
    }

    void onTopBoxIsOffWhileTheBarShows() {
        Start();
        // The settings dialog's on-top box is enabled only while compact mode is off, whether the
        // bar shows or is hidden in the tray.
        QCheckBox* box = form_->SettingForm().chkOnTop;
        QVERIFY(box->isEnabled());
        form_->CompactModeClick();
        QVERIFY(!box->isEnabled());
        form_->tray->TrayIconClick(); // the bar hidden into the tray is still compact mode
        QVERIFY(!box->isEnabled());
        // Shows the bar again so its return button can be clicked.
        form_->tray->TrayIconClick();
        Bar().btnReturn->click();
        QVERIFY(!CompactModeActive);
        QVERIFY(box->isEnabled());
        // Opened in compact mode, the dialog shows the box off as well.
        form_->CompactModeClick();
        bool shown = false, enabledWhileShown = true, usable = false;
        // Runs inside exec()'s loop, records the dialog's state, then rejects it so that exec()
        // returns.
        QTimer::singleShot(0, [&] {
            shown = form_->SettingForm().isVisible();
            enabledWhileShown = box->isEnabled();
            usable = form_->SettingForm().btnOK->isEnabled() &&
                     form_->SettingForm().chkClip->isEnabled();
            form_->SettingForm().reject();
        });
        form_->SettingForm().exec();
        QVERIFY(shown);
        QVERIFY(usable); // the rest of the dialog works in compact mode
        QVERIFY(!enabledWhileShown);
        Bar().CloseBar();
        QVERIFY(box->isEnabled());
    }

    void compactBarLayoutIsSavedFirst() {
        // SimpleTop is set to 0 before start; the bar is then moved to (150, 0), and both
        // coordinates must reach the INI together with isSimpleForm=1.
        Settings.SimpleTop = 0;
        Start(true);
        Bar().move(150, 0);
        QVERIFY(form_->SaveAll(true));
        QVERIFY(ReadIsSimpleForm(IniPath().toStdString()));
        QFile ini(IniPath());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(ini.readAll());
        QVERIFY(text.contains("SimpleLeft=150"));
        QVERIFY(text.contains("SimpleTop=0"));
        QVERIFY(text.contains("isSimpleForm=1"));
        // Once the bar is closed, the next save must record that compact mode is off.
        Bar().CloseBar();
        QVERIFY(form_->SaveAll(true));
        QVERIFY(!ReadIsSimpleForm(IniPath().toStdString()));
    }
};

// QTEST_MAIN builds a full QApplication, which the widgets, clipboard and modal dialogs here need.
QTEST_MAIN(TrayShellTest)
#include "tray_shell_test.moc"
