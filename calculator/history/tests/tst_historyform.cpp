// The text-mode history window on the offscreen platform.
#include "CompositionGrid.h"
#include "EngineState.h"
#include "FormatDescription.h"
#include "FormulaBox.h"
#include "HistoryForm.h"
#include "HistoryFormRTF.h"
#include "ModalWatcher.h"
#include "OffscreenTestMain.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

#include <memory>

namespace {

// Collects the ColumnCount cells of one grid row, left to right, so a whole row can be compared at
// once.
QStringList GridRow(const TCompositionGrid& grid, int row) {
    QStringList cells;
    for (int c = 0; c < TCompositionGrid::ColumnCount; ++c) cells << grid.CellText(row, c);
    return cells;
}

} // namespace

class TestHistoryForm : public QObject {
    Q_OBJECT
private:
    // Files written here are removed together with the directory when the test object is
    // destroyed.
    QTemporaryDir dir_;
    // Declared before form_, which is built with a reference to it; cleanup resets form_ first, so
    // the history window never outlives the report window.
    std::unique_ptr<TfrmHistoryRTF> report_;
    std::unique_ptr<TfrmHistory> form_;

    // Entries arrive while the window is closed, as from the main window.
    void Add(const QStringList& entries) {
        form_->hide();
        for (const QString& entry : entries) form_->AddEntry(entry);
        form_->show();
    }
    // Passing -1 clears the selection, which the "nothing selected" rows use.
    void Select(int row) { form_->lstHistory->setCurrentRow(row); }
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        // On a failed write the path is empty, which makes the later load fail the test.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return QString();
        return path;
    }
    // Loads the file answering the clearing question; returns the watcher's record.
    void Load(const QString& path, QMessageBox::StandardButton answer, TModalWatcher& watcher) {
        // The answer is queued before LoadFile, because the question that LoadFile shows is modal.
        watcher.AnswerMessage(answer);
        form_->LoadFile(path);
    }

private slots:
    void init() {
        // Runs before every test; the report window is made first because the history window takes
        // it by reference.
        ResetEngineAndSettings();
        report_ = std::make_unique<TfrmHistoryRTF>();
        form_ = std::make_unique<TfrmHistory>(*report_);
        form_->show();
        // Waits until the window is exposed, so the item rectangles and mouse clicks used by the
        // tests work on real geometry.
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }
    void cleanup() {
        form_.reset();
        report_.reset();
    }

    void captionAndButtonsFollowTheList() {
        // With an empty list, delete, clear and save are disabled, while load stays possible.
        QCOMPARE(form_->windowTitle(), QString("历史 - 文本模式，共0项"));
        for (QPushButton* b : {form_->btnDel, form_->btnClear, form_->btnHSave})
            QVERIFY(!b->isEnabled());
        QVERIFY(form_->btnLoad->isEnabled());
        Add({"H2O", "NaCl", "H2O"}); // duplicates stay
        QCOMPARE(form_->windowTitle(), QString("历史 - 文本模式，共3项"));
        QCOMPARE(form_->Entries(), QStringList({"H2O", "NaCl", "H2O"}));
        QVERIFY(!form_->btnDel->isEnabled()); // nothing selected yet
        QVERIFY(form_->btnClear->isEnabled());
        QVERIFY(form_->btnHSave->isEnabled());
        Select(1);
        QVERIFY(form_->btnDel->isEnabled());
    }

    void selectingShowsTheEntry_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("opShort");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("condensed");
        QTest::addColumn<QList<QStringList>>("rows");
        // For water, 2.0159 + 15.9994 = 18.0153, and 2.0159 / 18.0153 gives the 11.1898% of H.
        QTest::newRow("water") << "H2O" << true << "18.0153"
                               << "H2O"
                               << QList<QStringList>{{"H", "2", "2.0159", "11.1898%"},
                                                     {"O", "1", "15.9994", "88.8102%"}};
        // With OpShort on, a Ph row follows the element rows: 72.0642 of C plus five H make
        // 77.1039, which is 81.9285% of 94.1112, so the fractions add up past 100%.
        QTest::newRow("short name row")
            << "PhOH" << true << "94.1112"
            << "C6H6O"
            << QList<QStringList>{{"H", "6", "6.0476", "6.4261%"},
                                  {"C", "6", "72.0642", "76.5734%"},
                                  {"O", "1", "15.9994", "17.0005%"},
                                  {"Ph <C6H5>", "1", "77.1039", "81.9285%"}};
        // Same weight and element rows as above, but with OpShort off there is no Ph row.
        QTest::newRow("short names off") << "PhOH" << false << "94.1112"
                                         << "C6H6O"
                                         << QList<QStringList>{{"H", "6", "6.0476", "6.4261%"},
                                                               {"C", "6", "72.0642", "76.5734%"},
                                                               {"O", "1", "15.9994", "17.0005%"}};
    }
    void selectingShowsTheEntry() {
        QFETCH(QString, entry);
        QFETCH(bool, opShort);
        QFETCH(QString, weight);
        QFETCH(QString, condensed);
        QFETCH(QList<QStringList>, rows);
        // Ph is defined for every row, so PhOH expands to C6H6O whether or not the short-name rows
        // are shown.
        DefineShortName("Ph", "C6H5");
        Settings.OpShort = opShort;
        // NaCl goes first, so the checked entry sits at row 1 and selecting it is a real change of
        // row.
        Add({"NaCl", entry});
        Select(1);
        QCOMPARE(form_->reHFormula->toPlainText(), entry);
        QCOMPARE(form_->reHSimple->toPlainText(), condensed);
        QCOMPARE(form_->edHResult->text(), weight);
        QCOMPARE(GridRow(*form_->strgdHElement, 0),
                 QStringList({"元素", "原子数", "元素质量", "质量分数"}));
        // The expected row count is one header row plus one row per expected element or short-name
        // row.
        QCOMPARE(form_->strgdHElement->rowCount(), rows.size() + 1);
        for (int r = 0; r < rows.size(); ++r)
            QCOMPARE(GridRow(*form_->strgdHElement, r + 1), rows[r]);
    }

    void formulaBoxesAreRendered() {
        Add({"{13C}H4"});
        Select(0);
        QCOMPARE(DescribeFormats(*form_->reHFormula->document()), QString("niinnnc"));
        QCOMPARE(form_->reHSimple->toPlainText(), QString("CH4"));
        QCOMPARE(DescribeFormats(*form_->reHSimple->document()), QString("nnc"));
    }

    // Settings changed since: the entry is computed afresh when it is selected again.
    void detailsFollowTheSettingsInForce() {
        Add({"H2O", "NaCl"});
        Select(0);
        QCOMPARE(form_->edHResult->text(), QString("18.0153"));
        // Changing the setting alone does not redraw the entry already shown.
        Settings.Precise = 2;
        QCOMPARE(form_->edHResult->text(), QString("18.0153")); // not on its own
        // A click on the entry again shows it afresh.
        const QRect item = form_->lstHistory->visualItemRect(form_->lstHistory->item(0));
        // Clicking the item that is already current must still recompute it, even though the
        // current row does not change.
        QTest::mouseClick(form_->lstHistory->viewport(), Qt::LeftButton, {}, item.center());
        QCOMPARE(form_->lstHistory->currentRow(), 0);
        QCOMPARE(form_->edHResult->text(), QString("18.02"));
        Settings.Precise = 3;
        Select(1);
        // Moving away and back also recomputes; with 3 decimals the weight becomes 18.015.
        Select(0);
        QCOMPARE(form_->edHResult->text(), QString("18.015"));
    }

    void entryThatNoLongerChecksKeepsTheDisplays() {
        DefineShortName("Ph", "C6H5");
        Add({"H2O", "PhOH"});
        Select(0);
        // Removing the short name makes PhOH fail its check; selecting it then leaves the H2O
        // details in place.
        chem::ShortNameList.clear();
        chem::ShortValueList.clear();
        Select(1);
        QCOMPARE(form_->reHFormula->toPlainText(), QString("H2O"));
        QCOMPARE(form_->edHResult->text(), QString("18.0153"));
        QCOMPARE(form_->strgdHElement->CellText(1, 0), QString("H"));
    }

    void deleteSelectsTheNeighbour_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("selectedAfter");
        const QStringList three{"H2O", "NaCl", "KCl"};
        // Deleting row 0 selects the new row 0 (NaCl); deleting the middle row selects the entry
        // that moved into its place.
        QTest::newRow("first") << three << 0 << false << QStringList{"NaCl", "KCl"} << 0;
        QTest::newRow("middle") << three << 1 << false << QStringList{"H2O", "KCl"} << 1;
        // Deleting the last row selects the new last row, at index 1.
        QTest::newRow("last selects the new last")
            << three << 2 << false << QStringList{"H2O", "NaCl"} << 1;
        QTest::newRow("Delete key") << three << 1 << true << QStringList{"H2O", "KCl"} << 1;
        // With no selection, the Delete key changes nothing.
        QTest::newRow("nothing selected") << three << -1 << true << three << -1;
        // Deleting the only entry leaves no selection, so the current row is -1.
        QTest::newRow("the only entry") << QStringList{"H2O"} << 0 << false << QStringList{} << -1;
    }
    void deleteSelectsTheNeighbour() {
        QFETCH(QStringList, entries);
        QFETCH(int, selected);
        QFETCH(bool, byKey);
        QFETCH(QStringList, left);
        QFETCH(int, selectedAfter);
        Add(entries);
        Select(selected);
        if (byKey)
            QTest::keyClick(form_->lstHistory, Qt::Key_Delete);
        else
            form_->btnDelClick();
        QCOMPARE(form_->Entries(), left);
        QCOMPARE(form_->lstHistory->currentRow(), selectedAfter);
        // The count in the title follows the number of remaining entries.
        QCOMPARE(form_->windowTitle(), QString("历史 - 文本模式，共%1项").arg(left.size()));
        if (selectedAfter >= 0) // the details show the entry now selected
            QCOMPARE(form_->reHFormula->toPlainText(), left[selectedAfter]);
    }

    void deletingTheOnlyEntryEmptiesEverything() {
        Add({"H2O"});
        Select(0);
        // For H2O, a header row plus the H and O rows make 3.
        QCOMPARE(form_->strgdHElement->rowCount(), 3);
        form_->btnDelClick();
        QVERIFY(form_->reHFormula->toPlainText().isEmpty());
        QVERIFY(form_->reHSimple->toPlainText().isEmpty());
        QVERIFY(form_->edHResult->text().isEmpty());
        QCOMPARE(form_->strgdHElement->rowCount(), 3); // emptied, not removed
        QVERIFY(form_->strgdHElement->CellText(1, 0).isEmpty());
        QCOMPARE(form_->strgdHElement->CellText(0, 0), QString("元素"));
        for (QPushButton* b : {form_->btnDel, form_->btnClear, form_->btnHSave})
            QVERIFY(!b->isEnabled());
        QCOMPARE(form_->windowTitle(), QString("历史 - 文本模式，共0项"));
    }

    void moveExchangesWithTheNeighbour_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("how"); // "up", "down", "ctrl+up", "ctrl+down"
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("selectedAfter");
        const QStringList three{"H2O", "NaCl", "KCl"};
        // Moving the first entry up or the last entry down changes nothing and keeps the
        // selection.
        QTest::newRow("first up") << three << 0 << "up" << three << 0;
        QTest::newRow("last down") << three << 2 << "down" << three << 2;
        QTest::newRow("middle up") << three << 1 << "up" << QStringList{"NaCl", "H2O", "KCl"} << 0;
        QTest::newRow("first down")
            << three << 0 << "down" << QStringList{"NaCl", "H2O", "KCl"} << 1;
        // Ctrl+Up on row 2 swaps KCl with NaCl and the selection follows to row 1; Ctrl+Down on
        // row 1 gives the same list with the selection at row 2.
        QTest::newRow("Ctrl+Up") << three << 2 << "ctrl+up" << QStringList{"H2O", "KCl", "NaCl"}
                                 << 1;
        QTest::newRow("Ctrl+Down")
            << three << 1 << "ctrl+down" << QStringList{"H2O", "KCl", "NaCl"} << 2;
        QTest::newRow("one entry") << QStringList{"H2O"} << 0 << "down" << QStringList{"H2O"} << 0;
        // With no selection, the move button changes neither the list nor the selection.
        QTest::newRow("nothing selected") << three << -1 << "down" << three << -1;
    }
    void moveExchangesWithTheNeighbour() {
        QFETCH(QStringList, entries);
        QFETCH(int, selected);
        QFETCH(QString, how);
        QFETCH(QStringList, after);
        QFETCH(int, selectedAfter);
        Add(entries);
        Select(selected);
        // Recorded before the move and compared afterwards, to check that the details still show
        // the same entry at its new place.
        const QString shown = form_->reHFormula->toPlainText();
        if (how == "up") form_->spdbtnUp->click();
        if (how == "down") form_->spdbtnDown->click();
        if (how == "ctrl+up") QTest::keyClick(form_->lstHistory, Qt::Key_Up, Qt::ControlModifier);
        if (how == "ctrl+down")
            QTest::keyClick(form_->lstHistory, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(form_->Entries(), after);
        QCOMPARE(form_->lstHistory->currentRow(), selectedAfter);
        // The details moved with the selection: they still show the same entry.
        QCOMPARE(form_->reHFormula->toPlainText(), shown);
        if (selectedAfter >= 0) QCOMPARE(after[selectedAfter], shown);
    }

    void clearAsksWithNoAsDefault() {
        Add({"H2O", "NaCl"});
        Select(0);
        TModalWatcher watcher;
        // No is answered first, so the list must keep both of its entries.
        watcher.AnswerMessage(QMessageBox::No);
        form_->btnClear->click();
        QCOMPARE(watcher.Shown, 1);
        QCOMPARE(watcher.Title, QString("提示"));
        QCOMPARE(watcher.Text, QString("确认清除历史记录？"));
        QCOMPARE(watcher.Icon, QMessageBox::Question);
        // The history window's question defaults to No, whereas TfrmHistoryRTF::btnClearClick asks
        // with Yes as the default.
        QCOMPARE(watcher.DefaultButton, QMessageBox::No);
        QCOMPARE(form_->Entries().size(), 2);

        // Answering Yes empties the list, the details and the count in the title.
        watcher.AnswerMessage(QMessageBox::Yes);
        form_->btnClear->click();
        QCOMPARE(form_->Entries(), QStringList());
        QVERIFY(form_->reHFormula->toPlainText().isEmpty());
        QVERIFY(form_->edHResult->text().isEmpty());
        for (QPushButton* b : {form_->btnDel, form_->btnClear, form_->btnHSave})
            QVERIFY(!b->isEnabled());
        QCOMPARE(form_->windowTitle(), QString("历史 - 文本模式，共0项"));
    }

    void loadAcceptsOnlyFormulas_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QStringList>("entries");
        // Of the four lines only H2O is kept; the empty line, <H2O> and Xx2 are dropped, and Yes
        // empties NaCl and KCl first.
        QTest::newRow("four lines, list emptied")
            << QByteArray("H2O\r\n\r\n<H2O>\r\nXx2\r\n") << QMessageBox::Yes << QStringList{"H2O"};
        // LF endings with no final newline give the same single formula, appended after the two
        // entries because the answer is No.
        QTest::newRow("four lines, appended") << QByteArray("H2O\n\n<H2O>\nXx2") << QMessageBox::No
                                              << QStringList{"NaCl", "KCl", "H2O"};
        // A leading or trailing space gets the line rejected instead of trimmed.
        QTest::newRow("spaces are not trimmed")
            << QByteArray(" H2O\nH2O \nCuSO4-5H2O\n") << QMessageBox::No
            << QStringList{"NaCl", "KCl", "CuSO4-5H2O"};
        // With no valid line and Yes as the answer, the list ends up empty.
        QTest::newRow("no formula at all, list emptied")
            << QByteArray("\n\nhello\n") << QMessageBox::Yes << QStringList{};
        // FF FE is the UTF-16 little-endian byte-order mark, followed by H, 2, O and a newline at
        // two bytes each; the length of 10 is given explicitly because the zero bytes would
        // otherwise end the literal.
        QTest::newRow("UTF-16 with its mark") << QByteArray("\xFF\xFEH\0"
                                                            "2\0O\0\n\0",
                                                            10)
                                              << QMessageBox::Yes << QStringList{"H2O"};
    }
    void loadAcceptsOnlyFormulas() {
        QFETCH(QByteArray, file);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QStringList, entries);
        Add({"NaCl", "KCl"});
        Select(1);
        const QString path = WriteFile("list.txt", file);
        TModalWatcher watcher;
        Load(path, answer, watcher);
        QCOMPARE(watcher.Shown, 1); // always asked
        QCOMPARE(watcher.Title, QString("提示"));
        QCOMPARE(watcher.Text, QString("是否清空当前列表？"));
        QCOMPARE(watcher.DefaultButton, QMessageBox::No);
        QCOMPARE(form_->Entries(), entries);
        QCOMPARE(form_->windowTitle(), QString("历史 - 文本模式，共%1项").arg(entries.size()));
        // The displays are not touched by the load.
        QCOMPARE(form_->reHFormula->toPlainText(), QString("KCl"));
        // Emptying the list clears the selection (-1), while appending keeps row 1 selected, and
        // that selection decides whether delete is enabled.
        QCOMPARE(form_->lstHistory->currentRow(), answer == QMessageBox::Yes ? -1 : 1);
        QCOMPARE(form_->btnDel->isEnabled(), answer == QMessageBox::No);
        QCOMPARE(form_->btnHSave->isEnabled(), !entries.isEmpty());
    }

    void unreadableFileLeavesTheListAlone() {
        Add({"H2O"});
        TModalWatcher watcher;
        watcher.AnswerMessage(QMessageBox::Ok);
        const QString missing = dir_.filePath("missing.txt");
        // LoadFile returns false for a missing file and shows one error box that names the path.
        QVERIFY(!form_->LoadFile(missing));
        QCOMPARE(watcher.Shown, 1);
        QCOMPARE(watcher.Title, QString("错误"));
        QVERIFY(watcher.Text.contains(missing));
        QCOMPARE(form_->Entries(), QStringList{"H2O"});
    }

    void loadCommandAsksForTheFile() {
        const QString path = WriteFile("list.txt", "NaCl\n");
        TModalWatcher dialog;
        dialog.ChooseFile(QString()); // cancelled: nothing happens
        form_->btnLoad->click();
        QCOMPARE(dialog.Shown, 1);
        // The open dialog is checked for its title, the text filter split into two name filters,
        // the "txt" suffix and ExistingFile mode.
        QCOMPARE(dialog.Title, QString("Zerafin - 请选择源文件"));
        QCOMPARE(dialog.NameFilters, QStringList({"文本文件(*.txt)", "所有文件(*)"}));
        QCOMPARE(dialog.DefaultSuffix, QString("txt"));
        QCOMPARE(dialog.Files, QFileDialog::ExistingFile);
        QCOMPARE(form_->Entries(), QStringList());

        TModalWatcher question;
        // The second run has the clearing question answered too; No appends to the empty list.
        question.AnswerMessage(QMessageBox::No);
        dialog.ChooseFile(path);
        form_->btnLoad->click();
        QCOMPARE(question.Shown, 1);
        QCOMPARE(form_->Entries(), QStringList{"NaCl"});
    }

    void gridCopiesAreTabSeparated() {
        Add({"H2O"});
        Select(0);
        TCompositionGrid& grid = *form_->strgdHElement;
        // Each copied row ends with a TAB before CR LF; here they are the two element rows of H2O.
        const QString body = "H\t2\t2.0159\t11.1898%\t\r\nO\t1\t15.9994\t88.8102%\t\r\n";
        grid.N6->trigger();
        QCOMPARE(QApplication::clipboard()->text(),
                 "元素\t原子数\t元素质量\t质量分数\t\r\n" + body);
        grid.N7->trigger();
        QCOMPARE(QApplication::clipboard()->text(), body);

        grid.setFocus();
        // Selects rows 1 to 2 and columns 0 to 3, the two element rows, which Ctrl+C copies in the
        // same form as the body above.
        grid.setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 3), true);
        QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), body);

        // A marker that must survive when the current cell has nothing to copy.
        QApplication::clipboard()->setText("before");
        grid.setCurrentCell(1, 0); // the element column: nothing to copy
        grid.N8->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QString("before"));
        grid.setCurrentCell(1, 2);
        grid.N8->trigger();
        // Column 2 of row 1 holds the mass of H.
        QCOMPARE(QApplication::clipboard()->text(), QString("2.0159"));
    }

    // The list scrolls sideways as far as its widest formula, and no further once it is gone.
    void listScrollsToItsWidestEntry() {
        // At the minimum size, the 99-character formula (12 × 8 + 3) is wider than the list.
        form_->resize(form_->minimumSize());
        const QString wide = QString("C6H12O6-").repeated(12) + "H2O";
        Add({"H2O", wide});
        // QTRY_ polls while events run, because the scroll range is updated after layout rather
        // than at once.
        QTRY_VERIFY(form_->lstHistory->horizontalScrollBar()->maximum() > 0);
        Select(1);
        form_->btnDelClick();
        // Once the wide entry is deleted, the range falls back to 0.
        QTRY_COMPARE(form_->lstHistory->horizontalScrollBar()->maximum(), 0);
    }

    void reportIsWrittenAndShown() {
        Add({"H2O", "NaCl"});
        TModalWatcher watcher;
        QString text;
        // The report window is found by the object name set in its constructor, and its text is
        // read before it is closed.
        watcher.CloseWindow("frmHistoryRTF", [&text](QWidget* window) {
            text = static_cast<TfrmHistoryRTF*>(window)->reHistory->toPlainText();
        });
        form_->btnHSave->click();
        QCOMPARE(watcher.Shown, 1);
        // The count comes from the two entries passed to SetReport.
        QCOMPARE(watcher.Title, QString("历史- RTF模式，共2项"));
        // Each entry's block opens with the formula, a TAB, then the expanded formula between
        // asterisks.
        QVERIFY(text.startsWith("化学式：H2O\t*H2O*\n"));
        QVERIFY(text.contains("化学式：NaCl\t*NaCl*\n"));
        QCOMPARE(form_->Entries(), QStringList({"H2O", "NaCl"})); // the history stays
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(TestHistoryForm)
#include "tst_historyform.moc"
