// The settings dialog "设置" opened from the main window: loading, defaults, confirming, the
// enabling rules, the editors it opens, failures to write, and what the main window applies.
#include "AboutForm.h"
#include "CustomAW.h"
#include "DialogTestSupport.h"
#include "Main.h"
#include "NameValueGrid.h"
#include "OffscreenTestMain.h"
#include "Setting.h"
#include "ShortNameEditForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>

#include <QTest>

#include <memory>

namespace {

// Every setting away from its default.
TSettings Unusual() {
    // Layout fields such as Left, Top, Width and Height are not set, so they keep the values a
    // default-constructed TSettings has, the same as in Shown's result; that is what lets the two
    // records be compared whole.
    TSettings s;
    s.Precise = 2;
    s.AutoPrecise = true;
    s.OpCorrect = 2;
    s.OpAtomWeight = 3;
    s.OpError = false;
    s.OpCalc = false;
    s.OpShort = false;
    s.OpHistory = false;
    s.Clip = false;
    s.OpOnTop = true;
    s.OpBlend = true;
    s.AlphaBlend = 100;
    return s;
}

// What the dialog's controls show, as a settings record.
TSettings Shown(const TSettingForm& d) {
    // Only the twelve fields that have a control are read. The others keep TSettings() values, so
    // the result can equal Unusual() or TSettings() when the dialog shows either.
    TSettings s;
    s.Precise = d.edPrecise->value();
    s.AutoPrecise = d.chkPrecise->isChecked();
    // The combo boxes' current indices are taken as the stored numbers, so an item's position in
    // cobCorrect or cobAtom is the value it stands for.
    s.OpCorrect = d.cobCorrect->currentIndex();
    s.OpAtomWeight = d.cobAtom->currentIndex();
    s.OpError = d.chkError->isChecked();
    s.OpCalc = d.chkCalc->isChecked();
    s.OpShort = d.chkSimple->isChecked();
    s.OpHistory = d.chkHistory->isChecked();
    s.Clip = d.chkClip->isChecked();
    s.OpOnTop = d.chkOnTop->isChecked();
    s.OpBlend = d.chkBlend->isChecked();
    s.AlphaBlend = d.tkbBlend->value();
    return s;
}

// Checks the window flag itself, so the main window, the settings dialog and the editors it opens
// are all tested the same way.
bool OnTop(const QWidget& window) {
    return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace

class SettingFormTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    std::unique_ptr<TMainForm> main_;
    QString iniPath_;

    // The old window is destroyed before the program state is reset, so the new window is built on
    // fresh globals and reads its settings from iniPath. The wait for exposure lets later key
    // clicks and menu triggers reach a shown window.
    void NewMainForm(const QString& iniPath) {
        main_.reset();
        ResetProgramState();
        iniPath_ = iniPath;
        main_ = std::make_unique<TMainForm>(iniPath_);
        main_->show();
        QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    }

    // Opens "设置" from the menu and runs action inside it; returns once the dialog has closed.
    void RunDialog(std::function<void(TSettingForm&)> action) {
        // The handler is registered first because triggering the action runs the modal dialog and
        // returns only after it closes; a handler armed afterwards would never see the dialog.
        WhenModal<TSettingForm>(std::move(action));
        main_->optionsAction->trigger();
    }

    QString IniText() const {
        QFile file(iniPath_);
        // Gives an empty string when the file cannot be opened, so a missing INI fails every later
        // contains() check.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    void init() {
        // Removing an INI left by an earlier test lets a test assert that nothing was written.
        QFile::remove(dir_.filePath("Zerafin.INI"));
        NewMainForm(dir_.filePath("Zerafin.INI"));
    }
    void cleanup() {
        main_.reset();
        ResetProgramState();
    }

    void f10OpensTheDialogModally() {
        QVERIFY(main_->optionsAction->isEnabled());
        bool seen = false;
        WhenModal<TSettingForm>([&seen](TSettingForm& dialog) {
            // Both the modality and the title must hold; Escape then closes the dialog so the key
            // click on the main window can return.
            seen = dialog.isModal() && dialog.windowTitle() == "设置";
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        QTest::keyClick(main_.get(), Qt::Key_F10);
        QVERIFY(seen);
        // SettingForm() is the dialog the main window keeps between openings, so its visibility
        // here shows that Escape closed it.
        QVERIFY(!main_->SettingForm().isVisible());
    }

    void aboutCommandOpensTheAboutBoxLikeTheMainWindow() {
        QVERIFY(main_->aboutAction->isEnabled());
        // Putting the main window on top first lets the title check below also show that the about
        // box takes the main window's on-top state.
        main_->ToggleOnTop();
        QString seen;
        WhenModal<TAboutBox>([&seen](TAboutBox& box) {
            seen = box.windowTitle() + (OnTop(box) ? " on top" : "");
            QTest::keyClick(&box, Qt::Key_Escape);
        });
        main_->aboutAction->trigger();
        QCOMPARE(seen, QString("关于Zerafin on top"));
        QVERIFY(!main_->AboutBox().isVisible());
    }

    void controlsShowTheSettings() {
        // Settings is the program-wide record the dialog loads from each time it opens.
        Settings = Unusual();
        TSettings shown;
        QString atomItems;
        RunDialog([&](TSettingForm& d) {
            shown = Shown(d);
            for (int i = 0; i < d.cobAtom->count(); ++i) atomItems += d.cobAtom->itemText(i) + ",";
            d.btnCancel->click();
        });
        QCOMPARE(shown, Unusual());
        // The order matters: Shown stores the index, and the enabling rules tie btnAtom to index 0
        // alone.
        QCOMPARE(atomItems, QString("自定义,精确值,粗略值,最高丰度质量数,最高丰度精确值,"));
    }

    void closingWithoutOkChangesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("取消") << "cancel";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("close box") << "close";
    }
    void closingWithoutOkChangesNothing() {
        QFETCH(QString, how);
        Settings = Unusual();
        // Selecting set 3 to match Unusual() gives ActiveWeightSet a known value, so the check
        // after closing proves "默认值" did not reach the active set.
        chem::SelectAtomWeightSet(Settings.OpAtomWeight);
        TSettings shownAfterDefault;
        RunDialog([&](TSettingForm& d) {
            // "默认值" only fills the controls with TSettings() values; the default atom index is not
            // 0, which is why btnAtom turns disabled.
            d.btnDefault->click();
            shownAfterDefault = Shown(d);
            QVERIFY(!d.btnAtom->isEnabled());
            if (how == "cancel")
                d.btnCancel->click();
            else if (how == "escape")
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                d.close();
        });
        QCOMPARE(shownAfterDefault, TSettings()); // the defaults shown
        QCOMPARE(Settings, Unusual());            // and nothing taken
        QCOMPARE(chem::ActiveWeightSet, 3);
        // A dialog closed without "确定" writes nothing, so the INI removed in init must still be
        // missing.
        QVERIFY(!QFile::exists(iniPath_));

        // Reopening shows Unusual() again: the dialog reloads from Settings on each opening
        // instead of keeping the defaults left in its controls.
        TSettings shownNextTime;
        RunDialog([&](TSettingForm& d) {
            shownNextTime = Shown(d);
            d.btnCancel->click();
        });
        QCOMPARE(shownNextTime, Unusual());
    }

    void okTakesEverythingAndWritesTheFile() {
        // A one-entry abbreviation list gives the INI's shortened-form section something to write;
        // there the value loses its angle brackets, as Ph=C6H5 below shows.
        chem::ShortNameList = {"Ph"};
        chem::ShortValueList = {"<C6H5>"};
        main_->SetInputText("H2O");
        main_->btnCalcClick();
        QCOMPARE(main_->edResult->text(), QString("18.0153"));

        RunDialog([](TSettingForm& d) {
            d.cobAtom->setCurrentIndex(2); // "粗略值"
            // From the default four decimal places, two steps down give the Precise of 2 expected
            // below.
            d.edPrecise->stepBy(-2);
            d.cobCorrect->setCurrentIndex(1);
            d.chkError->setChecked(false);
            d.chkClip->setChecked(false);
            d.chkSimple->setChecked(false);
            d.chkOnTop->setChecked(true);
            d.chkBlend->setChecked(true);
            d.tkbBlend->setValue(128);
            d.chkHistory->setChecked(false);
            QTest::keyClick(d.btnOK, Qt::Key_Space);
        });
        // Starting from TSettings() means every field not set here, such as AutoPrecise and
        // OpCalc, must still hold its default after "确定".
        TSettings expected;
        expected.OpAtomWeight = 2;
        expected.Precise = 2;
        expected.OpCorrect = 1;
        expected.OpError = false;
        expected.Clip = false;
        expected.OpShort = false;
        expected.OpOnTop = true;
        expected.OpBlend = true;
        expected.AlphaBlend = 128;
        expected.OpHistory = false;
        expected.Left = Settings.Left; // the layout is the window's own business
        expected.Top = Settings.Top;
        expected.Width = Settings.Width;
        expected.Height = Settings.Height;
        QCOMPARE(Settings, expected);

        // In force at once: the weight set, and what the main window applies afterwards.
        QCOMPARE(chem::ActiveWeightSet, 2);
        main_->btnCalcClick();
        // Two decimal places and the "粗略值" set together turn the earlier 18.0153 into 18.00.
        QCOMPARE(main_->edResult->text(), QString("18.00"));
        // Opacity is AlphaBlend over 255; here that is 128 / 255, about 0.502.
        QCOMPARE(main_->windowOpacity(), 128 / 255.0);
        QVERIFY(OnTop(*main_));
        QVERIFY(main_->onTopAction->isChecked());
        QVERIFY(!chem::ShortNamesEnabled);

        // The INI uses CR LF line ends and writes booleans as 0 or 1. The custom weights are
        // written even though set 2, not set 0, is active.
        const QString ini = IniText();
        for (const char* line :
             {"[Calculation]\r\n", "AutoPrecise=0\r\n", "Precise=2\r\n", "OpCorrect=1\r\n",
              "OpAtomWeight=2\r\n", "OpError=0\r\n", "OpShort=0\r\n", "OpHistory=0\r\n",
              "[Performance]\r\n", "Clip=0\r\n", "OpOnTop=1\r\n", "OpBlend=1\r\n",
              "AlphaBlend=128\r\n", "[User Define Atom Weight]\r\nH=1.00794\r\n", "Rg=272\r\n",
              "[User Define Shortened Form]\r\nPh=C6H5\r\n"})
            QVERIFY2(ini.contains(line), line);
    }

    void enablingRules() {
        // These four values start edPrecise, tkbBlend and btnSimple disabled and btnAtom enabled,
        // so each rule can be seen turning both ways.
        Settings.AutoPrecise = true;
        Settings.OpBlend = false;
        Settings.OpShort = false;
        Settings.OpAtomWeight = 0;
        RunDialog([](TSettingForm& d) {
            // As loaded.
            QVERIFY(!d.edPrecise->isEnabled());
            QVERIFY(!d.tkbBlend->isEnabled());
            QVERIFY(!d.btnSimple->isEnabled());
            QVERIFY(d.btnAtom->isEnabled());
            // Following their controls.
            QTest::mouseClick(d.chkPrecise, Qt::LeftButton);
            QVERIFY(d.edPrecise->isEnabled());
            QTest::mouseClick(d.chkPrecise, Qt::LeftButton);
            QVERIFY(!d.edPrecise->isEnabled());
            QTest::mouseClick(d.chkBlend, Qt::LeftButton);
            QVERIFY(d.tkbBlend->isEnabled());
            QTest::mouseClick(d.chkSimple, Qt::LeftButton);
            QVERIFY(d.btnSimple->isEnabled());
            for (int item = 0; item < d.cobAtom->count(); ++item) {
                d.cobAtom->setCurrentIndex(item);
                QCOMPARE(d.btnAtom->isEnabled(), item == 0);
            }
            d.cobAtom->setCurrentIndex(0);
            d.btnDefault->click(); // set by code, the rules follow all the same
            // The defaults have AutoPrecise off, OpBlend off, OpShort on and an atom index other
            // than 0, which gives exactly these four states.
            QVERIFY(d.edPrecise->isEnabled());
            QVERIFY(!d.tkbBlend->isEnabled());
            QVERIFY(d.btnSimple->isEnabled());
            QVERIFY(!d.btnAtom->isEnabled());
            d.btnCancel->click();
        });
    }

    void tabFollowsTheLayout() {
        // Tab skips disabled controls, so these settings enable btnAtom and tkbBlend. The defaults
        // already leave edPrecise and btnSimple enabled.
        Settings.OpAtomWeight = 0; // every control enabled
        Settings.OpBlend = true;
        QStringList stops;
        RunDialog([&stops](TSettingForm& d) {
            // The dialog must be the active window for Tab key clicks to move focus inside it.
            QApplication::setActiveWindow(&d);
            stops = TabStops(d.edPrecise, 17);
            d.btnCancel->click();
        });
        // The list ends back on edPrecise, so focus wraps from btnCancel to the first control.
        QCOMPARE(stops, QStringList({"edPrecise", "chkPrecise", "cobCorrect", "cobAtom", "btnAtom",
                                     "chkError", "chkCalc", "chkSimple", "btnSimple", "chkHistory",
                                     "chkClip", "chkOnTop", "chkBlend", "tkbBlend", "btnDefault",
                                     "btnOK", "btnCancel", "edPrecise"}));
    }

    void decimalPlacesChangeOnlyByTheArrows() {
        RunDialog([](TSettingForm& d) {
            d.edPrecise->setFocus();
            // Typing a digit leaves the value at the default 4, so the number changes only by
            // stepping.
            QTest::keyClicks(d.edPrecise, "9");
            QCOMPARE(d.edPrecise->value(), 4);
            // Three steps up from 4 would reach 7, so the third step is lost at the top of the
            // range.
            QTest::keyClick(d.edPrecise, Qt::Key_Up);
            QTest::keyClick(d.edPrecise, Qt::Key_Up);
            QTest::keyClick(d.edPrecise, Qt::Key_Up);
            QCOMPARE(d.edPrecise->value(), 6); // no further than 6
            // Ten steps down from 6 stop at 0, the bottom of the range.
            d.edPrecise->stepBy(-10);
            QCOMPARE(d.edPrecise->value(), 0);
            d.btnCancel->click();
        });
    }

    void editorsOpenModallyWithTheDialogsOnTopState() {
        // The main window is put on top so the dialog and both editors it opens can be checked for
        // that state.
        main_->ToggleOnTop();
        QStringList opened;
        RunDialog([&opened](TSettingForm& d) {
            QVERIFY(OnTop(d));
            WhenModal<TfrmCustomAW>([&opened](TfrmCustomAW& editor) {
                opened << editor.windowTitle() + (OnTop(editor) ? " on top" : "");
                editor.btnCancel->click();
            });
            // Index 0 enables btnAtom. "缩写设定" needs no such step because the default OpShort
            // already enables btnSimple.
            d.cobAtom->setCurrentIndex(0);
            d.btnAtom->click();
            WhenModal<TfrmSNEdit>([&opened](TfrmSNEdit& editor) {
                opened << editor.windowTitle() + (OnTop(editor) ? " on top" : "");
                QTest::keyClick(editor.VLEShort, Qt::Key_Escape);
            });
            d.btnSimple->click();
            d.btnCancel->click();
        });
        QCOMPARE(opened, QStringList({"自定义原子量 on top", "缩写设定 on top"}));
    }

    void editorChangesOutliveACancelledDialog() {
        RunDialog([](TSettingForm& d) {
            WhenModal<TfrmCustomAW>([](TfrmCustomAW& editor) {
                // Grid row 5 corresponds to index 6 of the weight arrays checked below, one apart.
                editor.VLECustomAW->item(5, 1)->setText("13"); // carbon
                editor.btnOK->click();
            });
            d.cobAtom->setCurrentIndex(0);
            d.btnAtom->click();
            d.btnCancel->click();
        });
        // The editor's own "确定" counts rather than the outer dialog's, so the cancel that follows
        // does not undo it.
        QCOMPARE(chem::AtomWeightSets[0][6], 13.0);    // in memory at once
        // ActiveAtomWeights still hold set 1 because the choice of set 0 was cancelled along with
        // the dialog.
        QCOMPARE(chem::ActiveAtomWeights[6], 12.0107); // not yet the active weights
        QCOMPARE(Settings.OpAtomWeight, 1);
        QVERIFY(!QFile::exists(iniPath_));

        RunDialog([](TSettingForm& d) {
            // Choosing set 0 and confirming copies the edited weights into the active ones and
            // saves them, as C=13 in the INI.
            d.cobAtom->setCurrentIndex(0);
            d.btnOK->click();
        });
        QCOMPARE(chem::ActiveAtomWeights[6], 13.0);
        QVERIFY(IniText().contains("\r\nC=13\r\n"));
    }

    void aWriteTheSystemRefusesKeepsTheDialogOpen() {
        // A folder that is a regular file: refused even to root.
        QFile plain(dir_.filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // The INI path lies under a regular file, so the main window's later attempt to write it
        // fails.
        NewMainForm(dir_.filePath("plain/Zerafin.INI"));
        chem::ShortNameList = {"Me"};
        chem::ShortValueList = {"<CH3>"};

        // With no queued answers, the answerer records each message box it meets.
        TMessageBoxAnswerer answerer;
        bool stayedOpen = false;
        RunDialog([&](TSettingForm& d) {
            d.edPrecise->stepBy(-2);
            d.cobAtom->setCurrentIndex(2);
            // The failing write shows a message and leaves the dialog open; the cancel that
            // follows then closes it.
            d.btnOK->click();
            stayedOpen = d.isVisible();
            d.btnCancel->click();
        });
        QVERIFY(stayedOpen);
        QCOMPARE(answerer.Shown.size(), 1);
        QCOMPARE(answerer.Shown[0].Text, "Unable to write to " + iniPath_);
        QCOMPARE(answerer.Shown[0].Icon, QMessageBox::Critical);
        // Nothing already in memory is lost, and what was taken stays in force.
        QCOMPARE(Settings.Precise, 2);
        QCOMPARE(chem::ActiveWeightSet, 2);
        QCOMPARE(chem::ShortNameList, std::vector<std::string>{"Me"});
        QCOMPARE(chem::ShortValueList, std::vector<std::string>{"<CH3>"});
    }

    void compactModeLeavesTheOnTopStateAlone() {
        main_->ToggleOnTop();
        // CompactModeActive is a global that the dialog and ApplySettings read. It is set after
        // ToggleOnTop so the window is already on top when compact mode begins.
        CompactModeActive = true;
        bool enabled = true, checkedAfterDefault = false;
        RunDialog([&](TSettingForm& d) {
            enabled = d.chkOnTop->isEnabled();
            d.btnDefault->click();
            checkedAfterDefault = d.chkOnTop->isChecked();
            d.btnOK->click();
        });
        QVERIFY(!enabled);
        QVERIFY(checkedAfterDefault); // "默认值" cannot change what the user cannot change
        // "确定" stores the on-top state the window already has, which is true here.
        QVERIFY(Settings.OpOnTop);

        // The window and its menu item follow the setting only outside compact mode.
        Settings.OpOnTop = false;
        // Even with OpOnTop false, ApplySettings leaves the window on top while compact mode is
        // on.
        main_->ApplySettings();
        QVERIFY(OnTop(*main_));
        QVERIFY(main_->onTopAction->isChecked());
        CompactModeActive = false;
        main_->ApplySettings();
        QVERIFY(!OnTop(*main_));
        QVERIFY(!main_->onTopAction->isChecked());
        bool enabledAgain = false;
        RunDialog([&](TSettingForm& d) {
            enabledAgain = d.chkOnTop->isEnabled();
            d.btnCancel->click();
        });
        QVERIFY(enabledAgain);
    }

    void translucencyWithoutACompositor_data() {
        QTest::addColumn<bool>("composited");
        QTest::newRow("compositing manager") << true;
        QTest::newRow("none") << false;
    }
    void translucencyWithoutACompositor() {
        QFETCH(bool, composited);
        // Replacing the dialog's TranslucencyShown check lets both cases run whether or not the
        // test desktop has a compositor.
        main_->SettingForm().TranslucencyShown = [composited] { return composited; };
        // Starting from composited, the opposite of the expected value, makes the check fail if
        // the dialog never ran the lambda.
        bool noteShown = composited;
        RunDialog([&](TSettingForm& d) {
            noteShown = d.lblBlendNote->isVisible();
            d.chkBlend->setChecked(true);
            d.tkbBlend->setValue(200);
            d.btnOK->click();
        });
        QCOMPARE(noteShown, !composited);
        // Kept and saved either way; the window takes the opacity, which the desktop may ignore.
        QVERIFY(Settings.OpBlend);
        QVERIFY(IniText().contains("OpBlend=1\r\nAlphaBlend=200\r\n"));
        QCOMPARE(main_->windowOpacity(), 200 / 255.0);
    }

    void secondStartClosesNestedDialogsAsCancelled() {
        // OpShort on enables btnSimple. The abbreviation list gives the editor a row whose
        // survival is checked at the end.
        Settings.OpShort = true;
        chem::ShortNameList = {"Me"};
        chem::ShortValueList = {"<CH3>"};
        bool askedToClear = false;
        RunDialog([&](TSettingForm& d) {
            // Precise goes from 4 to 5 in the controls only, and that change must be lost when the
            // dialog is closed as cancelled.
            d.edPrecise->stepBy(1);
            WhenModal<TfrmSNEdit>([&](TfrmSNEdit& editor) {
                editor.VLEShort->SetRows({});
                // The message box is not answered here. ResetForm has to close it along with both
                // dialogs for the trigger to return.
                WhenModal<QMessageBox>([&](QMessageBox&) {
                    askedToClear = true;
                    main_->ResetForm(); // a second start while the question is open
                });
                editor.btnClear->click();
            });
            d.btnSimple->click();
        });
        QVERIFY(askedToClear);
        QVERIFY(!main_->SettingForm().isVisible());
        QVERIFY(!main_->SettingForm().frmSNEdit->isVisible());
        // Precise is still 4 and the list still holds Me, so the reset took neither the dialog's
        // edits nor the editor's.
        QCOMPARE(Settings.Precise, 4);
        QCOMPARE(chem::ShortNameList, std::vector<std::string>{"Me"});
        QVERIFY(main_->isVisible());
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(SettingFormTest)
#include "tst_settingform.moc"
