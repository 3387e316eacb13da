/*
 * Drives the main window TMainForm with simulated keys, mouse clicks, wheel events and direct
 * calls to its slots, and checks what its input box, candidate list, live result, result panel,
 * clipboard copies and saved settings show. Before each test init deletes the INI file in a
 * temporary directory, installs recording stubs for external programs, and NewForm resets the
 * engine and settings and builds a shown, focused form over that file. Tests that need a restart
 * call NewForm again, so the old form saves before the new one loads. Items and Selected read the
 * candidate list back as plain strings.
 */
#include "CompositionGrid.h"
#include "EngineState.h"
#include "Main.h"
#include "ModalWatcher.h"
#include "Settings.h"
#include "Shell.h"
#include "chemlib.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>

#include <memory>

namespace {

// Rows in display order, so comparisons also check the candidates' order.
QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

// An item counts only when it is both current and selected, so a current row left after
// clearSelection reads as no choice.
QString Selected(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

} // namespace

class MainFormTest : public QObject {
    Q_OBJECT
private:
    // Holds the INI file for every form of the test run; it is deleted with the test object.
    QTemporaryDir dir_;
    // Destroying the form saves the INI, so reset is used wherever a save must land before the
    // next load.
    std::unique_ptr<TMainForm> form_;
    // Hooks handed to each form at construction; init replaces them before the first form of every
    // test.
    TExternalPrograms programs_;
    // Paths StartProgram was asked to run, in order.
    QStringList started_;

    // Every form of a test reads and writes this one file.
    QString IniPath() const { return dir_.filePath("Zerafin.INI"); }

    // The order matters: the old form must save before the reset and the new form's load, or the
    // new form would read stale values.
    void NewForm() {
        form_.reset(); // the old one saves on its way out
        ResetEngineAndSettings();
        form_ = std::make_unique<TMainForm>(IniPath(), programs_);
        form_->show();
        // Key events need an exposed window; this waits until the window system shows it.
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        form_->reInput->setFocus();
    }

    // keyClicks sends one key press per character, so the list and live result update after each
    // character, as they would when typing.
    void Type(const QString& text) { QTest::keyClicks(form_->reInput, text); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(form_->reInput, key, modifiers);
    }

private slots:
    void init() {
        QFile::remove(IniPath());
        started_.clear();
        // No program is found unless a test swaps this hook.
        programs_.FindProgram = [](const QString&) { return QString(); };
        // Records the path instead of launching anything and reports success.
        programs_.StartProgram = [this](const QString& p) {
            started_ << p;
            return true;
        };
        programs_.OpenFile = [](const QString&) { return true; };
        NewForm();
    }
    // The form saves here; the next init removes the file before building a new one.
    void cleanup() { form_.reset(); }

    void typingOffersCaseCandidates() {
        Type("cuso4");
        QVERIFY(form_->lstCorrect->isVisible());
        QCOMPARE(Items(form_->lstCorrect), QStringList({"CUSO4", "CuSO4"}));
        QCOMPARE(Selected(form_->lstCorrect), QString("CuSO4"));
        QCOMPARE(form_->edCResult->text(), QString()); // code 5: no live result
        QCOMPARE(form_->InputText(), QString("cuso4"));

        // Moving in the list also puts the candidate into the box, selected, so typing replaces
        // it.
        Key(Qt::Key_Down); // from the last it wraps to the first
        QCOMPARE(Selected(form_->lstCorrect), QString("CUSO4"));
        QCOMPARE(form_->InputText(), QString("CUSO4"));
        QVERIFY(form_->lstCorrect->isVisible());
        QCOMPARE(form_->reInput->textCursor().selectedText(), QString("CUSO4"));
        Key(Qt::Key_Up); // from the first it wraps to the last
        QCOMPARE(Selected(form_->lstCorrect), QString("CuSO4"));
        QCOMPARE(form_->InputText(), QString("CuSO4"));
        // CuSO4 reads, so the live result appears once that candidate is in the box.
        QCOMPARE(form_->edCResult->text(), QString("159.6086"));

        // Space takes the current candidate and closes the list without adding a space to the
        // text.
        Key(Qt::Key_Space);
        QVERIFY(!form_->lstCorrect->isVisible());
        QCOMPARE(form_->InputText(), QString("CuSO4"));

        form_->reInput->clear();
        Type("nacl");
        QCOMPARE(Items(form_->lstCorrect), QStringList({"NaCl"}));
    }

    void pageKeysMoveByFourAndCtrlToTheEnds() {
        // Each "co" reads as CO or Co, so five of them give 2^5 = 32 readings.
        Type("cococococo"); // 32 readings
        QCOMPARE(form_->lstCorrect->count(), 32);
        const int start = form_->lstCorrect->currentRow();
        // Ctrl+PageDown jumps to the last row, 31; a plain PageUp then moves four rows, to 27;
        // Ctrl+PageUp reaches 0, and a further PageUp stays clamped at 0.
        Key(Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(form_->lstCorrect->currentRow(), 31);
        Key(Qt::Key_PageUp);
        QCOMPARE(form_->lstCorrect->currentRow(), 27);
        Key(Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(form_->lstCorrect->currentRow(), 0);
        Key(Qt::Key_PageUp);
        QCOMPARE(form_->lstCorrect->currentRow(), 0);
        QVERIFY(start >= 0);
    }

    void wheelOverTheListScrollsItByWholeSteps() {
        Type("cococococo");
        QScrollBar* bar = form_->lstCorrect->verticalScrollBar();
        QVERIFY(bar->maximum() > 2); // the list is bounded by the window's height
        bar->setValue(0);
        // The event goes to the input box's viewport with a global position over the list, so the
        // form must hand the wheel to the list by where the pointer is.
        auto wheel = [this](QPoint global, int delta) {
            const QPointF local = form_->reInput->viewport()->mapFromGlobal(global);
            QWheelEvent event(local, QPointF(global), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(form_->reInput->viewport(), &event);
        };
        const QPoint inList = form_->lstCorrect->mapToGlobal(form_->lstCorrect->rect().center());
        // Each notch is 120 units, so -240 scrolls two rows down, from 0 to 2.
        wheel(inList, -240); // two steps down
        QCOMPARE(bar->value(), 2);
        wheel(inList, 60); // a partial step is dropped
        QCOMPARE(bar->value(), 2);
        wheel(form_->reInput->mapToGlobal(QPoint(2, 2)), -120); // not over the list
        QCOMPARE(bar->value(), 2);
    }

    void correctionModes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("live");
        // A valid text under mode 0 gets no list but a live result.
        QTest::newRow("on error: valid") << 0 << "Co" << QStringList() << ""
                                         << "58.9332";
        // Under mode 0 the lower-case text fails, so there is a list and no live result.
        QTest::newRow("on error: wrong case") << 0 << "co" << QStringList({"CO", "Co"}) << "Co"
                                              << "";
        // Mode 1 lists even a valid text and still shows its live weight.
        QTest::newRow("always: valid") << 1 << "Co" << QStringList({"CO", "Co"}) << "Co"
                                       << "58.9332";
        QTest::newRow("never") << 2 << "cuso4" << QStringList() << ""
                               << "";
        QTest::newRow("typed angle brackets") << 1 << "<H>" << QStringList() << ""
                                              << "";
    }
    void correctionModes() {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QStringList, candidates);
        QFETCH(QString, selected);
        QFETCH(QString, live);
        // Set after the form is built, so the form must read the global setting at each change of
        // the text.
        Settings.OpCorrect = mode;
        Type(typed);
        QCOMPARE(form_->lstCorrect->isVisible(), !candidates.isEmpty());
        if (!candidates.isEmpty()) {
            QCOMPARE(Items(form_->lstCorrect), candidates);
            QCOMPARE(Selected(form_->lstCorrect), selected);
        }
        QCOMPARE(form_->edCResult->text(), live);
    }

    void liveResultFollowsItsSetting() {
        Settings.OpCalc = false;
        Type("nacl");
        QCOMPARE(form_->edCResult->text(), QString());
        // The live result is off, but the candidate list is still built.
        QVERIFY(form_->lstCorrect->isVisible()); // the candidates still work
    }

    void enterFillsTheResultPanel() {
        Type("H2O");
        QCOMPARE(form_->edCResult->text(), QString("18.0153"));
        Key(Qt::Key_Return);
        QCOMPARE(form_->edResult->text(), QString("18.0153"));
        QCOMPARE(form_->reSimple->toPlainText(), QString("H2O"));
        QCOMPARE(form_->reMole->toPlainText(), QString("H2O"));
        QCOMPARE(form_->strgResult->SelectionText().isNull(), false);
        // Header row first; every cell is right-justified to 25 characters and each row ends with
        // CRLF. The shares add up to 100%: 11.1898 + 88.8102.
        const QString all = form_->strgResult->AllText(true);
        const QString expected =
            QString("元素").rightJustified(25) + QString("原子数").rightJustified(25) +
            QString("元素质量").rightJustified(25) + QString("质量分数").rightJustified(25) +
            "\r\n" + QString("H").rightJustified(25) + QString("2").rightJustified(25) +
            QString("2.0159").rightJustified(25) + QString("11.1898%").rightJustified(25) + "\r\n" +
            QString("O").rightJustified(25) + QString("1").rightJustified(25) +
            QString("15.9994").rightJustified(25) + QString("88.8102%").rightJustified(25) + "\r\n";
        QCOMPARE(all, expected);
        // After Return the input text is left selected, so the next typing replaces it.
        QCOMPARE(form_->reInput->textCursor().selectedText(), QString("H2O"));

        // With AutoPrecise the panel shows one more digit: 18.0153 becomes 18.01528.
        Settings.AutoPrecise = true;
        form_->btnCalcClick();
        QCOMPARE(form_->edResult->text(), QString("18.01528"));
    }

    void calculationTakesTheSelectedCandidate() {
        Type("cuso4");
        QTest::mouseClick(form_->btnCalc, Qt::LeftButton);
        QCOMPARE(form_->InputText(), QString("CuSO4"));
        QCOMPARE(form_->edResult->text(), QString("159.6086"));
        // The condensed formula lists S before Cu, unlike the typed order.
        QCOMPARE(form_->reSimple->toPlainText(), QString("SCuO4"));
        QVERIFY(!form_->lstCorrect->isVisible());
    }

    void errorsAreReportedUnderTheirSetting() {
        Type("H2O");
        Key(Qt::Key_Return);
        form_->reInput->clear();
        Type("nacl");
        // Both the selection and the current row are cleared so the calculation takes the invalid
        // typed text instead of a candidate.
        form_->lstCorrect->clearSelection();
        form_->lstCorrect->setCurrentRow(-1);
        // Answers the message box with Ok so the modal call returns and the test can go on.
        TModalWatcher watcher;
        watcher.AnswerMessage(QMessageBox::Ok);
        form_->btnCalcClick();
        QCOMPARE(watcher.Shown, 1);
        QCOMPARE(watcher.Title, QString("错误！"));
        QCOMPARE(watcher.Text, QString("分子式中有非法元素符号！"));
        QCOMPARE(form_->edResult->text(), QString("18.0153")); // the panel keeps its result

        // With error reports off the calculation stays silent, so the count remains 1.
        Settings.OpError = false;
        form_->btnCalcClick();
        QCOMPARE(watcher.Shown, 1);

        Settings.OpError = true;
        form_->reInput->clear();
        Type("<H>");
        watcher.AnswerMessage(QMessageBox::Ok);
        form_->btnCalcClick();
        // Typed angle brackets count as illegal characters, not as an unknown symbol.
        QCOMPARE(watcher.Text, QString("分子式中有非法字符！"));
    }

    void pastedLinesBecomeOneFormula() {
        QApplication::clipboard()->setText("H2O\nNaCl");
        form_->reInput->paste();
        // The two pasted lines are joined with the + separator.
        QCOMPARE(form_->InputText(), QString("H2O+NaCl"));
        // Computed from the joined text, one less in the last digit than the sum of the rounded
        // weights 18.0153 and 58.4425.
        QCOMPARE(form_->edCResult->text(), QString("76.4577"));
    }

    void escapeClosesTheListThenEmptiesTheBox() {
        Type("nacl");
        QVERIFY(form_->lstCorrect->isVisible());
        // The first Escape only closes the list and keeps the text; the second empties the box.
        Key(Qt::Key_Escape);
        QVERIFY(!form_->lstCorrect->isVisible());
        QCOMPARE(form_->InputText(), QString("nacl"));
        Key(Qt::Key_Escape);
        QCOMPARE(form_->InputText(), QString());
    }

    void arrowsWithoutAListDoNothing() {
        Type("H2O");
        // The caret is moved off the end so that any movement by Up or Down would show.
        Key(Qt::Key_Left);
        const int caret = form_->reInput->textCursor().position();
        Key(Qt::Key_Up);
        Key(Qt::Key_Down);
        QCOMPARE(form_->reInput->textCursor().position(), caret);
        QCOMPARE(form_->InputText(), QString("H2O"));
    }

    void renderingKeepsTheCaret() {
        Type("H2O");
        Key(Qt::Key_Left);
        Key(Qt::Key_Left);
        // The 3 lands between H and 2; after re-rendering the caret stays right after it.
        Type("3");
        QCOMPARE(form_->InputText(), QString("H3"
                                             "2O"));
        QCOMPARE(form_->reInput->textCursor().position(), 2);
        QTextCursor at(form_->reInput->document());
        at.setPosition(2); // the format of the character before position 2, the 3
        QCOMPARE(at.charFormat().verticalAlignment(), QTextCharFormat::AlignSubScript);
    }

    void editCommands() {
        // A global short-name table: Ph stands for <C6H5>; expanding writes the value with square
        // brackets.
        chem::ShortNameList = {"Ph"};
        chem::ShortValueList = {"<C6H5>"};
        Type("PhOH");
        form_->ExpandShortNamesClick();
        QCOMPARE(form_->InputText(), QString("[C6H5]OH"));

        form_->CopyPlainTextClick();
        QCOMPARE(QApplication::clipboard()->text(), QString("[C6H5]OH"));

        // The rich copy offers RTF under two MIME names, HTML with subscripts and the plain text.
        form_->CopyRichTextClick();
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        QVERIFY(mime->hasFormat("text/rtf"));
        QVERIFY(mime->hasFormat("application/rtf"));
        QVERIFY(mime->html().contains("<sub"));
        QCOMPARE(mime->text(), QString("[C6H5]OH"));
    }

    void shortNameRowsInTheGrid() {
        chem::ShortNameList = {"Ph"};
        chem::ShortValueList = {"<C6H5>"};
        Type("PhOH");
        Key(Qt::Key_Return);
        // Row 0 is the header and rows 1 to 3 the elements; row 4 gives the short name with its
        // own weight and share: 77.1039 is 81.9285% of PhOH.
        QCOMPARE(form_->strgResult->rowCount(), 5);
        QCOMPARE(form_->strgResult->item(4, 0)->text(), QString("Ph <C6H5>"));
        QCOMPARE(form_->strgResult->item(4, 2)->text(), QString("77.1039"));
        QCOMPARE(form_->strgResult->item(4, 3)->text(), QString("81.9285%"));
    }

    void calculatorCommand() {
        TModalWatcher watcher;
        watcher.AnswerMessage(QMessageBox::Ok);
        // With no calculator found the form shows a message naming gnome-calculator instead of
        // starting anything.
        form_->CalculatorClick();
        QCOMPARE(watcher.Shown, 1);
        QVERIFY(watcher.Text.contains("gnome-calculator"));

        TExternalPrograms programs = programs_;
        // Only galculator is found, at this path.
        programs.FindProgram = [](const QString& name) {
            return name == "galculator" ? QString("/usr/bin/galculator") : QString();
        };
        // The form takes its hooks when built, so a new one is made with the changed copy; the old
        // one is destroyed first so it saves before the new one loads.
        form_.reset();
        form_ = std::make_unique<TMainForm>(IniPath(), programs);
        form_->CalculatorClick();
        QCOMPARE(started_, QStringList({"/usr/bin/galculator"}));
    }

    void closeBoxOnlyMinimises() {
        form_->showMaximized();
        // Window state changes reach the form asynchronously, so QTRY_VERIFY polls until they take
        // effect.
        QTRY_VERIFY(form_->isMaximized());
        form_->close();
        // Closing does not end the window: it is minimised, and the maximised state is kept in
        // SavedMainState.
        QTRY_VERIFY(form_->isMinimized());
        QVERIFY(SavedMainState & Qt::WindowMaximized);
        form_->ResetForm();
        // ResetForm restores the state saved before minimising.
        QTRY_VERIFY(form_->isMaximized());
        QVERIFY(!form_->isMinimized());
    }

    void resetFormClosesDialogs() {
        // Fires inside box.exec's event loop, which is the only way this test gets control back
        // while the box is modal.
        QTimer::singleShot(50, [this] { form_->ResetForm(); });
        QMessageBox box(QMessageBox::Information, "x", "y", QMessageBox::Ok, form_.get());
        box.exec(); // returns only because ResetForm closed it
        QVERIFY(!box.isVisible());
    }

    void onTopFollowsTheSetting() {
        QVERIFY(!form_->onTopAction->isChecked());
        // One trigger flips the action's check mark, Settings.OpOnTop and the stay-on-top window
        // flag together.
        form_->onTopAction->trigger();
        QVERIFY(Settings.OpOnTop);
        QVERIFY(form_->onTopAction->isChecked());
        QVERIFY(form_->windowFlags() & Qt::WindowStaysOnTopHint);
        form_->onTopAction->trigger();
        QVERIFY(!Settings.OpOnTop);
        QVERIFY(!(form_->windowFlags() & Qt::WindowStaysOnTopHint));
    }

    void settingsAndGeometrySurviveARestart() {
        form_->resize(700, 420);
        form_->move(60, 70);
        // Gives the window system time to apply the move and resize; the position is then read
        // back rather than taken as 60,70, since it may place the frame differently.
        QTest::qWait(50);
        const QPoint position = form_->pos();
        Settings.Precise = 2;
        Settings.OpOnTop = true;
        // Four column widths; only column 2 is compared after the restart.
        const int widths[4] = {80, 110, 120, 130};
        form_->strgResult->SetColumnWidths(widths);
        NewForm(); // the first window saves when it goes
        QCOMPARE(Settings.Precise, 2);
        QVERIFY(Settings.OpOnTop);
        QVERIFY(form_->onTopAction->isChecked());
        QCOMPARE(form_->size(), QSize(700, 420));
        QCOMPARE(form_->pos(), position);
        int loaded[4];
        form_->strgResult->GetColumnWidths(loaded);
        QCOMPARE(loaded[2], 120);

        // Maximised at exit: the saved normal geometry stays.
        form_->showMaximized();
        QTRY_VERIFY(form_->isMaximized());
        NewForm();
        // The maximised form saved its normal geometry, so the new one comes back at 700 by 420.
        QCOMPARE(form_->size(), QSize(700, 420));
    }
};

// Creates a QApplication, needed for the widgets, clipboard and key events.
QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
