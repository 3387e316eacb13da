// The main window's history, batch and unsaturation commands, on the offscreen platform.
#include "BatchForm.h"
#include "EngineState.h"
#include "FormulaBox.h"
#include "HistoryForm.h"
#include "HistoryFormRTF.h"
#include "Main.h"
#include "ModalWatcher.h"
#include "OffscreenTestMain.h"
#include "UnSatuForm.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <memory>

// Drives a freshly built main window in each test: init resets the engine and settings and builds
// the form on an INI file in a temporary directory, and cleanup destroys it. Calculations are
// typed into the input box and ended with Return, and the history window's entries are read back
// in order. Commands that open modal windows are triggered with a TModalWatcher set to close the
// window with the given object name, its callback reading the window's state while it is open. The
// tests then check the show count and title the watcher reports.
class TestMainWindowTools : public QObject {
    Q_OBJECT
private:
    // Holds the INI file for the whole test object; init deletes the file before each test so
    // every form starts without one.
    QTemporaryDir dir_;
    std::unique_ptr<TMainForm> form_;

    // Clears first so each call calculates only its own text, then types it key by key as a user
    // would.
    void Calculate(const QString& text) {
        form_->reInput->clear();
        QTest::keyClicks(form_->reInput, text);
        QTest::keyClick(form_->reInput, Qt::Key_Return);
    }
    QStringList History() const { return form_->frmHistory->Entries(); }

private slots:
    // Runs before every test. The window must be exposed before key clicks are sent, and the focus
    // is put on the input box so typed keys reach it.
    void init() {
        ResetEngineAndSettings();
        QFile::remove(dir_.filePath("Zerafin.INI"));
        form_ = std::make_unique<TMainForm>(dir_.filePath("Zerafin.INI"));
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        form_->reInput->setFocus();
    }
    // Destroying the form here makes the next init build a new one rather than reuse a window left
    // in another test's state.
    void cleanup() { form_.reset(); }

    void commandsAreOnWithTheirKeys_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("history") << "historyAction"
                                 << "历史记录..." << QKeySequence(Qt::Key_F4);
        QTest::newRow("batch") << "batchAction"
                               << "批量计算..." << QKeySequence(Qt::Key_F3);
        QTest::newRow("unsaturation") << "unsaturationAction"
                                      << "不饱和度计算..." << QKeySequence(Qt::Key_F11);
    }
    void commandsAreOnWithTheirKeys() {
        QFETCH(QString, action);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, key);
        // The action is found by its object name, so each row's first column has to match the
        // action's objectName.
        auto* command = form_->findChild<QAction*>(action);
        QVERIFY(command);
        QVERIFY(command->isEnabled());
        QCOMPARE(command->text(), caption);
        QCOMPARE(command->shortcut(), key);
    }

    void successfulCalculationsAreRecorded() {
        Calculate("H2O");
        Calculate("H2O"); // the same formula again is a second entry
        QCOMPARE(History(), QStringList({"H2O", "H2O"}));

        Settings.OpError = false;
        Calculate("nacl"); // taken from the candidate list: NaCl is what was calculated
        QCOMPARE(History(), QStringList({"H2O", "H2O", "NaCl"}));
        form_->reInput->clear();
        // reInput was cleared just before, so what remains of the "nacl" line plays no part.
        Calculate("Xx"); // an error: nothing recorded
        Calculate("");   // nothing to calculate
        QCOMPARE(History().size(), 3);

        Settings.OpHistory = false; // calculations go on, the history keeps what it has
        Calculate("KCl");
        // A result still appears, so the calculation ran while recording was off.
        QCOMPARE(form_->edResult->text(), QString("74.5510"));
        QCOMPARE(History().size(), 3);
    }

    void shortNamesAreRecordedAsTyped() {
        DefineShortName("Ph", "C6H5");
        Calculate("PhOH");
        QCOMPARE(History(), QStringList({"PhOH"}));
    }

    void historyCommandShowsTheWindowModally() {
        Calculate("H2O");
        Calculate("NaCl");
        TModalWatcher watcher;
        bool modal = false;
        // The callback runs while the history window is open, before the watcher closes it, so
        // modality is read from the live window.
        watcher.CloseWindow("frmHistory", [&modal](QWidget* w) { modal = w->isModal(); });
        // trigger returns only once the modal window is closed, so the watcher's count and title
        // are final at the next line.
        form_->historyAction->trigger();
        QCOMPARE(watcher.Shown, 1);
        QVERIFY(modal);
        // The title carries the entry count: 2 after the two calculations above.
        QCOMPARE(watcher.Title, QString("历史 - 文本模式，共2项"));
    }

    void windowsTakeTheMainWindowsStayOnTop() {
        form_->onTopAction->trigger();
        TModalWatcher watcher;
        bool onTop = false;
        watcher.CloseWindow("frmBatch", [&onTop](QWidget* w) {
            onTop = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        });
        form_->batchAction->trigger();
        QCOMPARE(watcher.Shown, 1);
        QCOMPARE(watcher.Title, QString("批量计算 - 共0项"));
        QVERIFY(onTop);
        // Stay-on-top is turned off again at the end of the test.
        form_->onTopAction->trigger();
    }

    void reportWindowTakesTheHistoryWindowsStyle() {
        Calculate("H2O");
        form_->onTopAction->trigger();
        TModalWatcher history, report;
        bool onTop = false;
        QString reportTitle;
        history.CloseWindow("frmHistory");
        report.CloseWindow("frmHistoryRTF", [&](QWidget* w) {
            onTop = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            reportTitle = w->windowTitle();
        });
        // Queued before the history window opens, so it fires inside that window's modal loop and
        // clicks Save there, which opens the RTF report window that the second watcher closes.
        QTimer::singleShot(0, form_->frmHistory, [this] { form_->frmHistory->btnHSave->click(); });
        form_->historyAction->trigger();
        QCOMPARE(report.Shown, 1);
        QCOMPARE(reportTitle, QString("历史- RTF模式，共1项"));
        QVERIFY(onTop);
        form_->onTopAction->trigger();
    }

    void unsaturationCommandFillsAndCalculates_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("degree");
        QTest::newRow("valid") << "C6H6"
                               << "4";
        QTest::newRow("invalid, no message") << "Xx"
                                             << "";
    }
    void unsaturationCommandFillsAndCalculates() {
        QFETCH(QString, input);
        QFETCH(QString, degree);
        // The input is filled directly, not typed, so no calculation or history entry comes before
        // the command.
        form_->SetInputText(input);
        TModalWatcher watcher;
        QString shownInput, shownDegree;
        watcher.CloseWindow("frmUnSatu", [&](QWidget* w) {
            auto* window = static_cast<TfrmUnSatu*>(w);
            shownInput = window->InputText();
            shownDegree = window->edResult->text();
        });
        form_->unsaturationAction->trigger();
        QCOMPARE(watcher.Shown, 1); // the error message would have been the first modal window
        QCOMPARE(watcher.Title, QString("不饱和度计算"));
        QCOMPARE(shownInput, input);
        QCOMPARE(shownDegree, degree);
    }

    void secondStartClosesAnOpenWindow() {
        // Fires 50 ms into the batch window's modal loop; ResetForm has to close that window for
        // trigger to return.
        QTimer::singleShot(50, form_.get(), [this] { form_->ResetForm(); });
        form_->batchAction->trigger(); // returns only because ResetForm closed the window
        QVERIFY(!form_->frmBatch->isVisible());
        QVERIFY(form_->isVisible());
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(TestMainWindowTools)
#include "tst_mainwindowtools.moc"
