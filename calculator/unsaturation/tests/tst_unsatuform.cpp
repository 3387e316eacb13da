// The unsaturation window on the offscreen platform.
#include "EngineState.h"
#include "FormatDescription.h"
#include "FormulaBox.h"
#include "ModalWatcher.h"
#include "OffscreenTestMain.h"
#include "UnSatuForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <memory>

// Each test gets a freshly built, shown and focused dialog, and the settings and engine are reset
// before it.
class TestUnSatuForm : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TfrmUnSatu> form_;

    // Type sends real key events, so rendering and the event filter run for each character.
    // Calculate sets the text directly and clicks the button, which goes around the filter.
    void Type(const QString& text) { QTest::keyClicks(form_->reInput, text); }
    void Calculate(const QString& formula) {
        form_->reInput->setPlainText(formula);
        form_->btnCalc->click();
    }

private slots:
    void init() {
        // This keeps the short names and settings from one test out of the next.
        ResetEngineAndSettings();
        form_ = std::make_unique<TfrmUnSatu>();
        form_->show();
        // Focus and key events reach the box only once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        form_->reInput->setFocus();
    }
    void cleanup() { form_.reset(); }

    void degrees_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("condensed");
        QTest::addColumn<QString>("degree");
        // The rows agree with (2C + 2 + N − H) / 2. For example, nitrobenzene gives (12 + 2 + 1 −
        // 5) / 2 = 5.
        QTest::newRow("benzene") << "C6H6"
                                 << "C6H6"
                                 << "4";
        // The hydrogens of C2H5 and OH are merged, 5 + 1 = 6.
        QTest::newRow("ethanol") << "C2H5OH"
                                 << "C2H6O"
                                 << "0";
        QTest::newRow("nitrobenzene") << "C6H5NO2"
                                      << "C6H5NO2"
                                      << "5";
        // An odd hydrogen count leaves half a degree: (2 + 2 − 3) / 2 = 0.5.
        QTest::newRow("a radical") << "CH3"
                                   << "CH3"
                                   << "0.5";
        // Ph expands to C6H5, so PhOH is C6H6O.
        QTest::newRow("short name") << "PhOH"
                                    << "C6H6O"
                                    << "4";
        QTest::newRow("negative") << "CH5"
                                  << "CH5"
                                  << "-0.5";
    }
    void degrees() {
        QFETCH(QString, formula);
        QFETCH(QString, condensed);
        QFETCH(QString, degree);
        // The short name is defined again for each row, since init resets the engine.
        DefineShortName("Ph", "C6H5");
        Settings.AutoPrecise = false; // the degree is never written with fixed decimals
        // With four decimals set, the expected degrees still have none.
        Settings.Precise = 4;
        Calculate(formula);
        QCOMPARE(form_->reSimple->toPlainText(), condensed);
        QCOMPARE(form_->edResult->text(), degree);
    }

    void emptyInputEmptiesTheResults() {
        Calculate("C6H6");
        // The watcher answers any message box with OK, so a modal box cannot block the test, and
        // it counts each box it sees.
        TModalWatcher watcher;
        watcher.AnswerMessage(QMessageBox::Ok);
        Calculate("");
        // The pause gives a box that could appear a chance to do so before the count is read.
        QTest::qWait(30);
        QCOMPARE(watcher.Shown, 0);
        QVERIFY(form_->reSimple->toPlainText().isEmpty());
        QVERIFY(form_->edResult->text().isEmpty());
    }

    void errorsFollowOpError_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<bool>("opError");
        QTest::addColumn<QString>("message");
        // The lowercase symbols make this an illegal element.
        QTest::newRow("reported") << "nacl" << true << "分子式中有非法元素符号！";
        QTest::newRow("typed angle brackets") << "<C6H6>" << true << "分子式中有非法字符！";
        QTest::newRow("silent") << "nacl" << false << "";
    }
    void errorsFollowOpError() {
        QFETCH(QString, formula);
        QFETCH(bool, opError);
        QFETCH(QString, message);
        Settings.OpError = opError;
        // A valid result is shown first, so the test can tell whether the error clears it or keeps
        // it.
        Calculate("C6H6");
        TModalWatcher watcher;
        watcher.AnswerMessage(QMessageBox::Ok);
        Calculate(formula);
        QTest::qWait(30);
        QCOMPARE(watcher.Shown, opError ? 1 : 0);
        if (opError) {
            QCOMPARE(watcher.Title, QString("错误！"));
            QCOMPARE(watcher.Text, message);
            QCOMPARE(watcher.Icon, QMessageBox::Critical);
            QVERIFY(form_->edResult->text().isEmpty());
            QVERIFY(form_->reSimple->toPlainText().isEmpty());
        } else { // the last results stay
            QCOMPARE(form_->edResult->text(), QString("4"));
            QCOMPARE(form_->reSimple->toPlainText(), QString("C6H6"));
        }
    }

    void typingIsRenderedAndEnterCalculates() {
        Type("C6H5NO2");
        // The input is rendered while typing, before any calculation, and the condensed box later
        // gets the same pattern.
        QCOMPARE(DescribeFormats(*form_->reInput->document()), QString("ncncnnc"));
        QCOMPARE(form_->edResult->text(), QString()); // nothing while typing
        // Return reaches the event filter, which clicks the calculate button.
        QTest::keyClick(form_->reInput, Qt::Key_Return);
        QCOMPARE(form_->InputText(), QString("C6H5NO2")); // no line break
        QCOMPARE(form_->edResult->text(), QString("5"));
        QCOMPARE(DescribeFormats(*form_->reSimple->document()), QString("ncncnnc"));
        // Enter calculates but does not close the dialog.
        QVERIFY(form_->isVisible());
    }

    void escapeEmptiesOnlyTheInput() {
        Type("C6H6");
        QTest::keyClick(form_->reInput, Qt::Key_Return);
        QTest::keyClick(form_->reInput, Qt::Key_Escape);
        QVERIFY(form_->InputText().isEmpty());
        QCOMPARE(form_->edResult->text(), QString("4"));
        QVERIFY(form_->isVisible()); // the key went to the box, not to the window
    }

    void f11ClosesTheWindow() {
        // The dialog is hidden so exec can show it modally. The timer fires inside exec's event
        // loop.
        form_->hide();
        QTimer::singleShot(0, form_.get(), [this] {
            form_->btnCalc->setFocus();
            // F11 is sent to the button rather than the input, to show that the shortcut works
            // wherever the focus is in the window.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
        });
        QCOMPARE(form_->exec(), int(QDialog::Rejected));
        QVERIFY(!form_->isVisible());
    }

    void fillFromTheMainWindow_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("degree");
        QTest::newRow("valid: calculated at once") << "C6H6"
                                                   << "4";
        QTest::newRow("invalid: no result, no message") << "nacl"
                                                        << "";
        QTest::newRow("angle brackets: no result") << "<C6H6>"
                                                   << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void fillFromTheMainWindow() {
        QFETCH(QString, formula);
        QFETCH(QString, degree);
        // This earlier result must be gone after FillFrom.
        Calculate("CH3"); // an earlier result goes
        TModalWatcher watcher;
        watcher.AnswerMessage(QMessageBox::Ok);
        form_->FillFrom(formula);
        QTest::qWait(30);
        // No message appears, even for an invalid formula.
        QCOMPARE(watcher.Shown, 0);
        QCOMPARE(form_->InputText(), formula);
        QCOMPARE(form_->edResult->text(), degree);
        // A condensed formula is present exactly when a degree is.
        QCOMPARE(form_->reSimple->toPlainText().isEmpty(), degree.isEmpty());
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(TestUnSatuForm)
#include "tst_unsatuform.moc"
