// The batch window on the offscreen platform.
#include "BatchForm.h"
#include "BatchLoader.h"
#include "BatchTable.h"
#include "BatchTableModel.h"
#include "CompositionGrid.h"
#include "EngineState.h"
#include "ModalWatcher.h"
#include "OffscreenTestMain.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

using TRows = QList<QStringList>;

// Copies the model's rows into string lists so QCOMPARE can compare whole tables and print both
// sides on failure.
TRows TableRows(const TBatchTableModel& model) {
    TRows rows;
    for (int r = 0; r < model.RowCount(); ++r) {
        const TBatchRow& row = model.Row(r);
        rows << QStringList{QString::fromStdString(row.Formula),
                            QString::fromStdString(row.Condensed),
                            QString::fromStdString(row.Weight)};
    }
    return rows;
}

// Starts at row 1 to skip the composition grid's header row.
QStringList GridColumn(const TCompositionGrid& grid, int column) {
    QStringList cells;
    for (int r = 1; r < grid.rowCount(); ++r) cells << grid.CellText(r, column);
    return cells;
}

// A file that cannot be opened yields a fixed marker instead of empty bytes, so comparing it with
// expected content fails visibly.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

class TestBatchForm : public QObject {
    Q_OBJECT
private:
    // Holds every file a test writes, and is removed together with the test object.
    QTemporaryDir dir_;
    std::unique_ptr<TfrmBatch> form_;

    // Returns an empty path when the file cannot be written in full, so the LoadFile that follows
    // fails.
    QString WriteFile(const QByteArray& bytes, const QString& name = "list.txt") {
        const QString path = dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return QString();
        return path;
    }
    // Loads the file, answers the clearing question and waits for the end of the load.
    bool Load(const QByteArray& bytes, QMessageBox::StandardButton answer = QMessageBox::No,
              TModalWatcher* record = nullptr) {
        // A watcher passed in by the caller lets the test inspect the question afterwards;
        // otherwise a local watcher only answers it.
        TModalWatcher own;
        TModalWatcher& watcher = record ? *record : own;
        // The answer is set before LoadFile, because the clearing question appears while the load
        // runs.
        watcher.AnswerMessage(answer);
        QSignalSpy finished(form_.get(), &TfrmBatch::LoadFinished);
        if (!form_->LoadFile(WriteFile(bytes))) return false;
        // True only if the load ended within 20 s and exactly one question was shown. With
        // LoadFile's default the question comes on every load, as questionComesEvenForNothing
        // checks.
        return finished.wait(20000) && watcher.Shown == 1;
    }
    QByteArray ManyLines(int count) {
        QByteArray text;
        // Cycles through four lines, one of which, xx, is no formula, so every four lines give
        // three rows.
        const char* formulas[] = {"H2O\n", "NaCl\n", "xx\n", "CuSO4-5H2O\n"};
        for (int i = 0; i < count; ++i) text += formulas[i % 4];
        return text;
    }

private slots:
    // Each test starts with a reset engine and reset settings and a freshly shown window. The test
    // waits until the window is exposed so that drawing and focus work.
    void init() {
        ResetEngineAndSettings();
        form_ = std::make_unique<TfrmBatch>();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }
    void cleanup() { form_.reset(); }

    // Before any load the title counts 0 items, the delete, clear and save buttons are off, and
    // the detail grid has only its header row.
    void emptyWindow() {
        QCOMPARE(form_->windowTitle(), QString("批量计算 - 共0项"));
        for (QPushButton* b : {form_->btnDel, form_->btnClear, form_->btnSave})
            QVERIFY(!b->isEnabled());
        QCOMPARE(form_->Model->headerData(0, Qt::Horizontal).toString(), QString("分子式"));
        QCOMPARE(form_->Model->headerData(1, Qt::Horizontal).toString(), QString("最简式"));
        QCOMPARE(form_->Model->headerData(2, Qt::Horizontal).toString(), QString("式量"));
        QCOMPARE(form_->strgResult->CellText(0, 3), QString("质量分数"));
        QCOMPARE(form_->strgResult->rowCount(), 1);
    }

    void loadComputesTheAcceptedLines_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<TRows>("rows");
        QTest::newRow("empty line skipped")
            << QByteArray("H2O\r\n\r\nNaCl\r\n")
            << TRows{{"H2O", "H2O", "18.0153"}, {"NaCl", "NaCl", "58.4425"}};
        // In CuSO4-5H2O the five waters add 10 H and 5 O to the four O of the sulfate, which gives
        // H10SCuO9.
        QTest::newRow("carbon first, oxygen last") << QByteArray("C2H5OH\nH2SO4\nCuSO4-5H2O")
                                                   << TRows{{"C2H5OH", "C2H6O", "46.0684"},
                                                            {"H2SO4", "H2SO4", "98.0785"},
                                                            {"CuSO4-5H2O", "H10SCuO9", "249.6850"}};
        // Lines are taken exactly as they stand. A line with a leading or trailing space,
        // brackets, an unknown symbol or lower case is left out, so only {13C}O2 gives a row, and
        // its condensed form is CO2.
        QTest::newRow("only formulas, exactly as they stand")
            << QByteArray("<H2O>\nXx2\n H2O\nH2O \nnacl\n{13C}O2\n")
            << TRows{{"{13C}O2", "CO2", "45.0022"}};
        // Neither empty lines nor text give a row, so the table stays empty and the buttons stay
        // off.
        QTest::newRow("no formula at all") << QByteArray("\n\nhello\n") << TRows{};
    }
    void loadComputesTheAcceptedLines() {
        QFETCH(QByteArray, file);
        QFETCH(TRows, rows);
        QVERIFY(Load(file));
        QCOMPARE(TableRows(*form_->Model), rows);
        QCOMPARE(form_->windowTitle(), QString("批量计算 - 共%1项").arg(rows.size()));
        for (QPushButton* b : {form_->btnDel, form_->btnClear, form_->btnSave})
            QCOMPARE(b->isEnabled(), !rows.isEmpty());
        // The first row becomes current and shows its composition.
        QCOMPARE(form_->strgdFormular->CurrentRow(), rows.isEmpty() ? -1 : 0);
        // The detail grid shows its header row plus at least one element row.
        if (!rows.isEmpty()) QCOMPARE(form_->strgResult->rowCount() > 1, true);
    }

    // Even a file that gives no row asks whether to empty the list, with No as the default button.
    void questionComesEvenForNothing() {
        TModalWatcher watcher;
        QVERIFY(Load("nothing\n", QMessageBox::No, &watcher));
        QCOMPARE(watcher.Title, QString("提示"));
        QCOMPARE(watcher.Text, QString("是否清空当前列表？"));
        QCOMPARE(watcher.Icon, QMessageBox::Question);
        QCOMPARE(watcher.DefaultButton, QMessageBox::No);
    }

    // A file opened from outside the window asks only when there is something to empty.
    void questionOnlyWhenTheListHoldsRows() {
        // With WhenNotEmpty, the first load into the empty list asks nothing. The second load
        // finds one row and asks, and the answer No keeps both rows.
        TModalWatcher question;
        question.AnswerMessage(QMessageBox::No);
        QSignalSpy finished(form_.get(), &TfrmBatch::LoadFinished);
        const auto whenNotEmpty = TfrmBatch::TClearQuestion::WhenNotEmpty;
        QVERIFY(form_->LoadFile(WriteFile("H2O\n", "one.txt"), whenNotEmpty));
        QVERIFY(finished.wait(5000));
        QCOMPARE(question.Shown, 0);
        QVERIFY(form_->LoadFile(WriteFile("NaCl\n", "two.txt"), whenNotEmpty));
        QVERIFY(finished.wait(5000));
        // Polls until the count reaches 1 or the wait times out.
        QTRY_COMPARE(question.Shown, 1);
        QCOMPARE(question.Text, QString("是否清空当前列表？"));
        QCOMPARE(TableRows(*form_->Model).size(), 2);
    }

    void secondLoadAppendsOrReplaces() {
        QVERIFY(Load("H2O\nNaCl\n"));
        form_->strgdFormular->SetCurrentRow(1);
        // No appends the new rows after the old ones, so there are three rows with KCl last, and
        // row 1 stays current.
        QVERIFY(Load("KCl\n", QMessageBox::No));
        QCOMPARE(TableRows(*form_->Model).size(), 3);
        QCOMPARE(TableRows(*form_->Model)[2][0], QString("KCl"));
        // The current row stays, and so does its composition.
        QCOMPARE(form_->strgdFormular->CurrentRow(), 1);
        QCOMPARE(GridColumn(*form_->strgResult, 0), QStringList({"Na", "Cl"}));

        // Yes empties the list first, so H2SO4 is the only row and becomes current. Its element
        // labels come as H, O, S.
        QVERIFY(Load("H2SO4\n", QMessageBox::Yes));
        QCOMPARE(TableRows(*form_->Model), TRows({{"H2SO4", "H2SO4", "98.0785"}}));
        QCOMPARE(form_->strgdFormular->CurrentRow(), 0);
        QCOMPARE(GridColumn(*form_->strgResult, 0), QStringList({"H", "O", "S"}));
        QCOMPARE(form_->windowTitle(), QString("批量计算 - 共1项"));
    }

    void detailGridFollowsTheCurrentRow_data() {
        QTest::addColumn<bool>("opShort");
        QTest::addColumn<QStringList>("labels");
        // With OpShort on, the detail grid adds the short name with its expansion as one more row.
        // Without it, only the elements are listed.
        QTest::newRow("with short names") << true << QStringList{"H", "C", "O", "Ph <C6H5>"};
        QTest::newRow("without") << false << QStringList{"H", "C", "O"};
    }
    void detailGridFollowsTheCurrentRow() {
        QFETCH(bool, opShort);
        QFETCH(QStringList, labels);
        // Ph stands for C6H5, so PhOH condenses to C6H6O and weighs 94.1112.
        DefineShortName("Ph", "C6H5");
        Settings.OpShort = opShort;
        QVERIFY(Load("H2O\nPhOH\n"));
        QCOMPARE(TableRows(*form_->Model)[1], QStringList({"PhOH", "C6H6O", "94.1112"}));
        form_->strgdFormular->SetCurrentRow(1);
        QCOMPARE(GridColumn(*form_->strgResult, 0), labels);
        // The first cell of column 2 reads 6.0476 in both cases.
        QCOMPARE(GridColumn(*form_->strgResult, 2).first(), QString("6.0476"));
        // No current data row: the cells are emptied, the rows stay.
        const int rows = form_->strgResult->rowCount();
        form_->strgdFormular->SetCurrentRow(-1);
        QCOMPARE(form_->strgResult->rowCount(), rows);
        QVERIFY(GridColumn(*form_->strgResult, 0).join("").isEmpty());
    }

    // Computed columns keep their load-time values; the detail is computed afresh.
    void laterSettingsReachOnlyTheDetail() {
        QVERIFY(Load("H2O\nNaCl\n"));
        // Precise 2 changes only the detail. The table keeps the 18.0153 it computed at load time,
        // while the detail cell at row 1, column 2 now shows 2.02.
        Settings.Precise = 2;
        // Moving to row 1 and back to row 0 makes the detail compute row 0 afresh under the new
        // setting.
        form_->strgdFormular->SetCurrentRow(1);
        form_->strgdFormular->SetCurrentRow(0);
        QCOMPARE(TableRows(*form_->Model)[0][2], QString("18.0153"));
        QCOMPARE(form_->strgResult->CellText(1, 2), QString("2.02"));
    }

    void deleteRemovesTheCurrentRow_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("currentAfter");
        // currentAfter shows where the current row lands. Deleting the middle or first row keeps
        // the same index, which is now the row that followed. Deleting the last row moves to the
        // new last row. With no current row nothing is deleted.
        QTest::newRow("middle") << 1 << false << QStringList{"H2O", "KCl"} << 1;
        QTest::newRow("last") << 2 << true << QStringList{"H2O", "NaCl"} << 1;
        QTest::newRow("Delete key on the first") << 0 << true << QStringList{"NaCl", "KCl"} << 0;
        QTest::newRow("no current row") << -1 << true << QStringList{"H2O", "NaCl", "KCl"} << -1;
    }
    void deleteRemovesTheCurrentRow() {
        QFETCH(int, current);
        QFETCH(bool, byKey);
        QFETCH(QStringList, left);
        QFETCH(int, currentAfter);
        QVERIFY(Load("H2O\nNaCl\nKCl\n"));
        form_->strgdFormular->SetCurrentRow(current);
        // Deleting by the Delete key and by the button must act alike.
        if (byKey) {
            form_->strgdFormular->setFocus();
            QTest::keyClick(form_->strgdFormular, Qt::Key_Delete);
        } else {
            form_->btnDel->click();
        }
        QStringList formulas;
        for (const QStringList& row : TableRows(*form_->Model)) formulas << row[0];
        QCOMPARE(formulas, left);
        QCOMPARE(form_->strgdFormular->CurrentRow(), currentAfter);
        QCOMPARE(form_->windowTitle(), QString("批量计算 - 共%1项").arg(left.size()));
        if (currentAfter >= 0) { // the detail shows the row that is now current
            const QString formula = left[currentAfter];
            // The detail's labels joined together: KCl gives Cl then K, NaCl gives Na then Cl, and
            // H2O gives H then O.
            QCOMPARE(GridColumn(*form_->strgResult, 0).join(""), formula == "KCl" ? QString("ClK")
                                                                 : formula == "NaCl" ? "NaCl"
                                                                                     : "HO");
        }
    }

    void deletingTheOnlyRowEmptiesTheDetail() {
        QVERIFY(Load("H2O\n"));
        // H2O's detail holds the header row and two element rows, 3 in all. After the only table
        // row goes, just the header row is left.
        QCOMPARE(form_->strgResult->rowCount(), 3);
        form_->btnDel->click();
        QCOMPARE(form_->Model->RowCount(), 0);
        QCOMPARE(form_->strgResult->rowCount(), 1);
        QCOMPARE(form_->strgResult->CellText(0, 0), QString("元素"));
        QCOMPARE(form_->strgdFormular->CurrentRow(), -1);
        for (QPushButton* b : {form_->btnDel, form_->btnClear, form_->btnSave})
            QVERIFY(!b->isEnabled());
        QCOMPARE(form_->windowTitle(), QString("批量计算 - 共0项"));
    }

    // No keeps both rows. Yes then empties the table and the detail, resets the title and turns
    // saving off.
    void clearAsksFirst() {
        QVERIFY(Load("H2O\nNaCl\n"));
        TModalWatcher watcher;
        watcher.AnswerMessage(QMessageBox::No);
        form_->btnClear->click();
        QCOMPARE(watcher.Text, QString("是否清空当前列表？"));
        QCOMPARE(watcher.DefaultButton, QMessageBox::No);
        QCOMPARE(form_->Model->RowCount(), 2);
        watcher.AnswerMessage(QMessageBox::Yes);
        form_->btnClear->click();
        QCOMPARE(form_->Model->RowCount(), 0);
        QCOMPARE(form_->strgResult->rowCount(), 1);
        QCOMPARE(form_->windowTitle(), QString("批量计算 - 共0项"));
        QVERIFY(!form_->btnSave->isEnabled());
    }

    // The save dialog's title, filters and suffix are checked, then the confirmation text with the
    // quoted path. The file holds the header line first, each cell followed by a TAB and each line
    // by CR LF, as FileText builds it.
    void saveWritesTheDocumentedLines() {
        QVERIFY(Load("H2O\n"));
        const QString path = dir_.filePath("table.txt");
        TModalWatcher dialog, message;
        dialog.ChooseFile(path);
        message.AnswerMessage(QMessageBox::Ok);
        form_->btnSave->click();
        QCOMPARE(dialog.Title, QString("Zerafin－批量计算－选择目标文件"));
        QCOMPARE(dialog.NameFilters, QStringList({"文本文件(*.txt)", "所有文件(*)"}));
        QCOMPARE(dialog.DefaultSuffix, QString("txt"));
        QCOMPARE(dialog.Mode, QFileDialog::AcceptSave);
        QCOMPARE(message.Title, QString("信息"));
        QCOMPARE(message.Text, "已成功保存到\n\"" + path + "\"！");
        QCOMPARE(ReadFile(path), QByteArray("分子式\t最简式\t式量\t\r\nH2O\tH2O\t18.0153\t\r\n"));
    }

    // A folder that does not exist cannot be written into, so exactly one error box names the
    // chosen path.
    void saveFailureIsReported() {
        QVERIFY(Load("H2O\n"));
        const QString path = dir_.filePath("missing/table.txt");
        TModalWatcher dialog, message;
        dialog.ChooseFile(path);
        message.AnswerMessage(QMessageBox::Ok);
        form_->btnSave->click();
        QCOMPARE(message.Shown, 1);
        QCOMPARE(message.Title, QString("错误"));
        QVERIFY(message.Text.contains(path));
    }

    void unreadableFileLeavesTheTable_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing.txt";
        QTest::newRow("a folder") << "folder";
    }
    // A missing file and a folder both fail, either in LoadFile itself or later while reading.
    // Either way one error box names the path, the table keeps its one row, and loading is enabled
    // again.
    void unreadableFileLeavesTheTable() {
        QFETCH(QString, name);
        QVERIFY(QDir(dir_.path()).mkpath("folder"));
        QVERIFY(Load("H2O\n"));
        TModalWatcher watcher;
        watcher.AnswerMessage(QMessageBox::Ok);
        QSignalSpy finished(form_.get(), &TfrmBatch::LoadFinished);
        const QString path = dir_.filePath(name);
        // When LoadFile returns true, the failure comes from the reader later, so the test first
        // waits for that load to end.
        if (form_->LoadFile(path)) QVERIFY(finished.wait(5000)); // failed while reading
        QTRY_COMPARE(watcher.Shown, 1);
        QCOMPARE(watcher.Title, QString("错误"));
        QVERIFY(watcher.Text.contains(path));
        QCOMPARE(form_->Model->RowCount(), 1);
        QVERIFY(!form_->IsLoading());
        QVERIFY(form_->btnLoad->isEnabled());
    }

    // Files from any editor: marks, UTF-16, GB18030, and files larger than one read.
    void encodingsAndSizes_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("first");
        // The byte-order mark is dropped, so the first formula is H2O.
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBFH2O\r\nNaCl\r\n") << 2 << "H2O";
        // The explicit length 12 keeps the zero bytes, where a C string would stop.
        QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFEH\0"
                                                 "2\0O\0\r\0\n\0",
                                                 12)
                                   << 1 << "H2O";
        // "水分子" in GB18030 on the first line: no formula, but the file is read as GB18030.
        QTest::newRow("GB18030") << QByteArray("\xCB\xAE\xB7\xD6\xD7\xD3\nH2O\n") << 1 << "H2O";
        // 11 bytes times 150000 lines make about 1.65 MB, more than one 1 MiB read of ChunkBytes,
        // so the file is read in several chunks.
        QByteArray large = QByteArray("CuSO4-5H2O\n").repeated(150000); // 1.6 MB
        QTest::newRow("several reads") << large << 150000 << "CuSO4-5H2O";
        // The GB18030 bytes come only after more than a megabyte of plain lines. The expected
        // count of 150001 rows and H2O as the last row require the whole file to be read that way.
        QTest::newRow("several reads, GB18030 at the end")
            << large + "\xCB\xAE\xB7\xD6\xD7\xD3\nH2O" << 150001 << "CuSO4-5H2O";
        // An empty file gives no rows.
        QTest::newRow("empty file") << QByteArray() << 0 << "";
    }
    void encodingsAndSizes() {
        QFETCH(QByteArray, file);
        QFETCH(int, rows);
        QFETCH(QString, first);
        QVERIFY(Load(file));
        QCOMPARE(form_->Model->RowCount(), rows);
        if (rows > 0) {
            QCOMPARE(QString::fromStdString(form_->Model->Row(0).Formula), first);
            // The expected last formula is H2O for the file ending in GB18030 and NaCl for the
            // two-line file with the mark. Otherwise it is the same as the first.
            QCOMPARE(QString::fromStdString(form_->Model->Row(rows - 1).Formula),
                     rows == 150001                ? QString("H2O")
                     : first == "H2O" && rows == 2 ? "NaCl"
                                                   : first);
        }
    }

    // The load command first asks for an existing file, under its own dialog title, and then loads
    // it like LoadFile.
    void loadCommandAsksForTheFile() {
        const QString path = WriteFile("NaCl\n");
        TModalWatcher dialog, question;
        dialog.ChooseFile(path);
        question.AnswerMessage(QMessageBox::No);
        QSignalSpy finished(form_.get(), &TfrmBatch::LoadFinished);
        form_->btnLoad->click();
        QCOMPARE(dialog.Title, QString("Zerafin - 请选择源文件"));
        QCOMPARE(dialog.Files, QFileDialog::ExistingFile);
        QVERIFY(finished.wait(5000));
        QCOMPARE(form_->Model->RowCount(), 1);
    }

    void copyCommands() {
        QVERIFY(Load("H2O\nNaCl\n"));
        form_->strgdFormular->setFocus();
        form_->strgdFormular->SetCurrentRow(1);
        // Ctrl+C on the table puts the current row on the clipboard in RowText's form.
        QTest::keyClick(form_->strgdFormular, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("NaCl\tNaCl\t58.4425\t\r\n"));
        form_->strgResult->N7->trigger();
        QCOMPARE(QApplication::clipboard()->text(),
                 QString("Na\t1\t22.9898\t39.3374%\t\r\nCl\t1\t35.4527\t60.6626%\t\r\n"));
    }

    // A dragged row moves in the table itself: what is saved and copied follows the screen.
    void draggedRowsMove() {
        // Moving grip 0 to position 2 goes through RowDragged. The model order becomes NaCl, KCl,
        // H2O, every section keeps its visual index equal to its logical index, and the saved text
        // follows the new order.
        QVERIFY(Load("H2O\nNaCl\nKCl\n"));
        QHeaderView* grips = form_->strgdFormular->verticalHeader();
        grips->moveSection(0, 2);
        QStringList formulas;
        for (const QStringList& row : TableRows(*form_->Model)) formulas << row[0];
        QCOMPARE(formulas, QStringList({"NaCl", "KCl", "H2O"}));
        for (int r = 0; r < 3; ++r) QCOMPARE(grips->logicalIndex(r), r);
        QVERIFY(
            form_->Model->FileText().endsWith("KCl\tClK\t74.5510\t\r\nH2O\tH2O\t18.0153\t\r\n"));
    }

    // Rows alternate white and light grey from the first; the current row is highlighted.
    void tableDrawing() {
        // Row 2 is current and focused, so it is highlighted, while rows 0 and 1 show white and
        // grey in turn. Each pixel is taken near the top right of the condensed cell, away from
        // the text.
        QVERIFY(Load("H2O\nNaCl\nKCl\n"));
        form_->strgdFormular->SetCurrentRow(2);
        form_->strgdFormular->setFocus();
        const QImage image = form_->strgdFormular->viewport()->grab().toImage();
        auto colourAt = [&](int row) {
            const QRect cell = form_->strgdFormular->visualRect(form_->Model->index(row, 1));
            return image.pixelColor(cell.right() - 3, cell.top() + 2);
        };
        const QPalette palette = form_->strgdFormular->palette();
        QCOMPARE(colourAt(0), palette.color(QPalette::Base));
        QCOMPARE(colourAt(1), QColor(245, 245, 245));
        QCOMPARE(colourAt(2), palette.color(QPalette::Active, QPalette::Highlight));
    }

    void cancelKeepsWhatWasLoaded() {
        // With 0 ms slices the load spans many turns of the event loop. With no delay the progress
        // bar shows at once.
        form_->Loader().SliceMilliseconds = 0; // one small chunk per slice
        form_->ProgressDelayMilliseconds = 0;
        const QString path = WriteFile(ManyLines(40000));
        TModalWatcher question;
        question.AnswerMessage(QMessageBox::No);
        QSignalSpy finished(form_.get(), &TfrmBatch::LoadFinished);
        // Other events are handled between the slices of a load.
        bool loadingWhenTheTimerFired = false;
        // A zero timer fires only when the event loop turns. Finding the load still running there
        // shows that the load yields between its slices.
        QTimer::singleShot(0, form_.get(), [&] { loadingWhenTheTimerFired = form_->IsLoading(); });
        bool barShown = false, refused = false;
        // Past 600 permille, which is beyond the reading half, the handler records whether the bar
        // shows, tries a second load that must be refused, and cancels.
        connect(&form_->Loader(), &TBatchLoader::Progress, form_.get(), [&](int permille) {
            if (permille <= 600 || !form_->IsLoading()) return;
            barShown = form_->pgbLoad->isVisible();
            refused = !form_->LoadFile(path); // one load at a time
            form_->btnCancelLoad->click();
        });
        QVERIFY(form_->LoadFile(path));
        QVERIFY(form_->IsLoading());
        QVERIFY(!form_->btnLoad->isEnabled());
        QVERIFY(finished.wait(10000));
        QVERIFY(loadingWhenTheTimerFired);
        QVERIFY(barShown);
        QVERIFY(refused);
        QCOMPARE(question.Shown, 1);
        // Cancelling keeps the rows computed so far: more than none, and fewer than the 30000
        // formulas among the 40000 lines.
        const int loaded = form_->Model->RowCount();
        QVERIFY(loaded > 0);
        QVERIFY(loaded < 30000); // three of every four lines are formulas
        QVERIFY(!form_->pgbLoad->isVisible());
        QVERIFY(form_->btnLoad->isEnabled());
        QCOMPARE(form_->windowTitle(), QString("批量计算 - 共%1项").arg(loaded));
        // Row 2 is CuSO4-5H2O, the third formula, because xx is left out and the rows keep file
        // order.
        QCOMPARE(TableRows(*form_->Model)[2][0], QString("CuSO4-5H2O")); // in file order
    }

    // Rejecting the window past 600 permille ends the load before any question. The row from the
    // first load stays, and the new file adds none.
    void closingDuringALoadAddsNothing() {
        QVERIFY(Load("H2O\n"));
        form_->Loader().SliceMilliseconds = 0;
        TModalWatcher question;
        question.AnswerMessage(QMessageBox::Yes);
        QSignalSpy finished(form_.get(), &TfrmBatch::LoadFinished);
        connect(&form_->Loader(), &TBatchLoader::Progress, form_.get(), [&](int permille) {
            if (permille > 600 && form_->isVisible()) form_->reject();
        });
        QVERIFY(form_->LoadFile(WriteFile(ManyLines(40000))));
        QVERIFY(finished.wait(10000));
        QVERIFY(!form_->IsLoading());
        QVERIFY(!form_->isVisible());
        // A short wait lets any late question or row appear before the checks.
        QTest::qWait(50);
        QCOMPARE(question.Shown, 0);
        QCOMPARE(form_->Model->RowCount(), 1);
    }

    // The sample corpus, more than 1000 bytes long, must load to more than 100 rows, with the
    // title counting them.
    void wholeCorpusLoads() {
        const QString corpus = QString::fromUtf8(ZERAFIN_SAMPLE_CORPUS);
        QByteArray bytes = ReadFile(corpus);
        QVERIFY(bytes.size() > 1000);
        QVERIFY(Load(bytes));
        QVERIFY(form_->Model->RowCount() > 100);
        QCOMPARE(form_->windowTitle(), QString("批量计算 - 共%1项").arg(form_->Model->RowCount()));
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(TestBatchForm)
#include "tst_batchform.moc"
