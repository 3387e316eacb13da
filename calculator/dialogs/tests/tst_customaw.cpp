// The custom atomic-weight editor "自定义原子量": filling, the check of "确定" and its Yes/No
// question, defaults, list files and quick location.
#include "CustomAW.h"
#include "DialogTestSupport.h"
#include "NameValueGrid.h"
#include "OffscreenTestMain.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <QTest>

#include <memory>

namespace {

using Button = QMessageBox::StandardButton;

// Returns an empty array when the file can't be opened, so a save that never happened fails the
// following startsWith or endsWith check.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces any existing content. The file is closed when QFile goes out of scope, so a later load
// sees all the bytes.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Each test gets a freshly shown, active TfrmCustomAW. Its open and save choosers both return
// chosenFile_, so no native dialog blocks the test. The global program state is reset before and
// after each test.
class CustomAWTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    std::unique_ptr<TfrmCustomAW> form_;
    QString chosenFile_;
    // Copy of set 0 taken after init's own edits. Tests compare against it to prove that cancel,
    // or a refused check, leaves the custom set unchanged.
    chem::TWeightRow customBefore_{};

    TNameValueGrid* Grid() const { return form_->VLECustomAW; }

private slots:
    void init() {
        ResetProgramState();
        // Sets are indexed by atomic number, here 6 and 8. Integer weights make the grid show "12"
        // and "16", which differ from the default texts.
        chem::AtomWeightSets[0][6] = 12.0; // a user's own carbon
        chem::AtomWeightSets[0][8] = 16.0;
        customBefore_ = chem::AtomWeightSets[0];
        form_ = std::make_unique<TfrmCustomAW>();
        form_->FileChooser.ChooseOpen = [this](QWidget*, const QString&) { return chosenFile_; };
        form_->FileChooser.ChooseSave = [this](QWidget*, const QString&) { return chosenFile_; };
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        QApplication::setActiveWindow(form_.get());
    }
    void cleanup() {
        form_.reset();
        ResetProgramState();
    }

    // 111 rows, one per element, with row = atomic number - 1: row 5 is C, showing init's "12",
    // and row 110 is Rg. Escape closes without taking the edited weight, and the next showing
    // refills the grid from the set.
    void showingFillsFromTheCustomSet() {
        QCOMPARE(form_->windowTitle(), QString("自定义原子量"));
        QCOMPARE(Grid()->rowCount(), 111);
        const struct {
            int row;
            const char* name;
            const char* value;
        } rows[] = {{0, "H", "1.00794"},
                    {5, "C", "12"},
                    {7, "O", "16"},
                    {10, "Na", "22.98976928"},
                    {110, "Rg", "272"}};
        for (const auto& r : rows) {
            QCOMPARE(Grid()->Name(r.row), QString(r.name));
            QCOMPARE(Grid()->Value(r.row), QString(r.value));
        }
        // Only the weights can be edited.
        QVERIFY(!(Grid()->item(0, 0)->flags() & Qt::ItemIsEditable));
        QVERIFY(Grid()->item(0, 1)->flags() & Qt::ItemIsEditable);

        Grid()->item(0, 1)->setText("2");
        QTest::keyClick(Grid(), Qt::Key_Escape);
        QVERIFY(!form_->isVisible());
        QVERIFY(chem::AtomWeightSets[0] == customBefore_);
        form_->show();
        QCOMPARE(Grid()->Value(0), QString("1.00794")); // refilled on every showing
    }

    // Eight Tab presses visit all eight stops and wrap back to edSearch.
    void tabFollowsTheLayout() {
        QCOMPARE(TabStops(form_->edSearch, 8),
                 QStringList({"edSearch", "btnSearch", "VLECustomAW", "btnDefault", "btnLoad",
                              "btnSave", "btnOK", "btnCancel", "edSearch"}));
    }

    // Leading blanks and an exponent are accepted: "  2.8e2" in row 110 is stored as 280 at index
    // 111. Rows left alone keep their weights. "确定" writes only set 0, not the active weights.
    void okTakesTheWeights() {
        Grid()->item(5, 1)->setText("12.011");
        Grid()->item(110, 1)->setText("  2.8e2");
        const chem::TWeightRow active = chem::ActiveAtomWeights;
        form_->btnOK->click();
        QVERIFY(!form_->isVisible());
        QCOMPARE(chem::AtomWeightSets[0][6], 12.011);
        QCOMPARE(chem::AtomWeightSets[0][111], 280.0);
        QCOMPARE(chem::AtomWeightSets[0][1], 1.00794);
        QVERIFY(chem::ActiveAtomWeights == active); // until the set is selected again
    }

    // Each row makes one invalid weight. A comma decimal separator counts as invalid too.
    void invalidWeights_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("yes");
        QTest::newRow("0, No") << 0 << "0" << false;
        QTest::newRow("negative, No") << 19 << "-40" << false;
        QTest::newRow("text, No") << 110 << "abc" << false;
        QTest::newRow("comma, No") << 5 << "12,011" << false;
        QTest::newRow("0, Yes") << 0 << "0" << true;
        QTest::newRow("text, Yes") << 50 << "x" << true;
    }
    // Any bad weight gives one Critical Yes/No box. Yes loads the defaults into set 0, making it
    // equal to set 1, and closes the dialog. No keeps the dialog open with set 0 untouched and
    // gives the grid focus, but leaves the current cell where the user last was.
    void invalidWeights() {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(bool, yes);
        Grid()->item(row, 1)->setText(text);
        // A valid edit in an earlier row shows that No takes none of the rows: set 0 stays equal
        // to customBefore_.
        Grid()->item(1, 1)->setText("4"); // a good change before it
        Grid()->setCurrentCell(3, 1);     // where the user last was
        // Moving focus off the grid lets the check after No show that the dialog itself puts focus
        // back on the grid.
        form_->btnSearch->setFocus();
        TMessageBoxAnswerer answerer({yes ? Button::Yes : Button::No});
        form_->btnOK->click();
        QCOMPARE(answerer.Shown.size(), 1);
        QCOMPARE(answerer.Shown[0].Title, QString("错误"));
        QCOMPARE(answerer.Shown[0].Text,
                 QString::fromUtf8("您输入的原子量非法！\n\r是否装入默认值？"));
        QCOMPARE(answerer.Shown[0].Icon, QMessageBox::Critical);
        QCOMPARE(answerer.Shown[0].Buttons, QMessageBox::Yes | QMessageBox::No);
        if (yes) {
            QVERIFY(!form_->isVisible());
            QVERIFY(chem::AtomWeightSets[0] == chem::AtomWeightSets[1]);
        } else {
            QVERIFY(form_->isVisible());
            QVERIFY(chem::AtomWeightSets[0] == customBefore_);
            QCOMPARE(form_->focusWidget(), static_cast<QWidget*>(Grid()));
            QCOMPARE(Grid()->currentRow(), 3); // the message names no row
        }
    }

    // Load replaces the grid with the file's rows, here 50. "确定" then fails at the first missing
    // row, index 50, whose number appears in the message. Hiding and showing again refills all 111
    // rows from the set before the second half of the test.
    void shortAndReorderedFiles() {
        // A list of 50 rows: the check fails where the 51st should be.
        QByteArray text;
        // Each line has the form "Symbol=number\r\n", for example "C=6\r\n".
        for (int e = 1; e <= 50; ++e)
            text +=
                QByteArray(chem::ElementSymbols[e].data()) + "=" + QByteArray::number(e) + "\r\n";
        chosenFile_ = dir_.filePath("short.txt");
        WriteAll(chosenFile_, text);
        form_->btnLoad->click();
        QCOMPARE(Grid()->rowCount(), 50);
        TMessageBoxAnswerer answerer;
        form_->btnOK->click();
        QCOMPARE(answerer.Shown.size(), 1);
        QCOMPARE(answerer.Shown[0].Title, QString("错误"));
        QVERIFY(answerer.Shown[0].Text.contains("50"));
        QVERIFY(form_->isVisible());
        QVERIFY(chem::AtomWeightSets[0] == customBefore_);

        // Rows in another order: each weight goes to the element of its row's place.
        chosenFile_ = dir_.filePath("swapped.txt");
        form_->hide();
        form_->show(); // back to the whole set
        form_->btnSave->click();
        QByteArray saved = ReadAll(chosenFile_);
        QVERIFY(saved.startsWith("H=1.00794\r\nHe=4.002602\r\nLi=6.941\r\n"));
        // Swaps the first two lines so that He's line comes before H's.
        saved.replace("H=1.00794\r\nHe=4.002602\r\n", "He=4.002602\r\nH=1.00794\r\n");
        WriteAll(chosenFile_, saved);
        form_->btnLoad->click();
        QCOMPARE(Grid()->Name(0), QString("He"));
        QVERIFY(!(Grid()->item(0, 0)->flags() & Qt::ItemIsEditable)); // loaded names stay fixed
        form_->btnOK->click();
        // Weights go by row position: row 0 is element 1, which therefore takes He's 4.002602.
        QCOMPARE(chem::AtomWeightSets[0][1], 4.002602);
        QCOMPARE(chem::AtomWeightSets[0][2], 1.00794);
    }

    // Save writes one "Symbol=value\r\n" line per row, 111 in all. Loading the file back restores
    // exactly the rows seen before the later edit to row 5.
    void savedRowsLoadBack() {
        Grid()->item(5, 1)->setText("12.5");
        const TGridRows before = Grid()->Rows();
        chosenFile_ = dir_.filePath("weights.txt");
        form_->btnSave->click();
        const QByteArray saved = ReadAll(chosenFile_);
        QVERIFY(saved.endsWith("Ds=272\r\nRg=272\r\n"));
        QCOMPARE(saved.count("\r\n"), 111);
        Grid()->item(5, 1)->setText("1");
        form_->btnLoad->click();
        QCOMPARE(Grid()->Rows(), before);
    }

    // "默认" asks first, and No leaves the grid as it was. Yes fills only the grid, with the precise
    // weights such as C = 12.0107. Set 0 changes only through "确定". The second queued Yes answers
    // the "默认" click after the dialog is shown again.
    void defaultsAskFirstAndChangeOnlyTheGrid() {
        Grid()->item(0, 1)->setText("5");
        {
            TMessageBoxAnswerer no({Button::No});
            form_->btnDefault->click();
            QCOMPARE(no.Shown.size(), 1);
            QCOMPARE(no.Shown[0].Title, QString("提示"));
            QCOMPARE(no.Shown[0].Text, QString("确认装入默认值？"));
            QCOMPARE(no.Shown[0].Icon, QMessageBox::Question);
            QCOMPARE(Grid()->Value(0), QString("5"));
        }
        TMessageBoxAnswerer yes({Button::Yes, Button::Yes});
        form_->btnDefault->click();
        QCOMPARE(Grid()->Value(0), QString("1.00794"));
        QCOMPARE(Grid()->Value(5), QString("12.0107"));
        QVERIFY(chem::AtomWeightSets[0] == customBefore_); // "取消" after "默认" keeps the set
        form_->btnCancel->click();
        QVERIFY(chem::AtomWeightSets[0] == customBefore_);
        form_->show();
        form_->btnDefault->click();
        form_->btnOK->click(); // "默认" then "确定": the precise set
        QVERIFY(chem::AtomWeightSets[0] == chem::AtomWeightSets[1]);
    }

    // A number finds its element by atomic number 1 to 111. Letters match symbols regardless of
    // case: "cal" lands on Ca, not on C. "Z", which is no symbol by itself, finds nothing, and so
    // do the numbers 0 and 112.
    void quickLocation_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("row"); // -1: stays where it was
        QTest::newRow("8 goes to O") << "8" << 7;
        QTest::newRow("c goes to C") << "c" << 5;
        QTest::newRow("cal goes to Ca") << "cal" << 19;
        QTest::newRow("Z stays") << "Z" << -1;
        QTest::newRow("Zn goes to Zn") << "Zn" << 29;
        QTest::newRow("0 stays") << "0" << -1;
        QTest::newRow("112 stays") << "112" << -1;
        QTest::newRow("111 goes to Rg") << "111" << 110;
    }
    // Starting at cell 40 makes "stays" measurable. The check that follows confirms that the
    // target cell's centre lies inside the viewport, that is, that the grid scrolled to it.
    void quickLocation() {
        QFETCH(QString, typed);
        QFETCH(int, row);
        Grid()->setCurrentCell(40, 1);
        form_->edSearch->setText(typed); // the whole text at once, as when pasted
        QCOMPARE(Grid()->currentRow(), row < 0 ? 40 : row);
        if (row >= 0) // in view
            QVERIFY(Grid()->viewport()->rect().contains(
                Grid()->visualItemRect(Grid()->item(row, 1)).center()));
    }

    // Return in the search box triggers the default button, which moves focus to the grid on Fe.
    // The dialog stays open, because "确定" is not the default.
    void enterTakesTheUserToTheRowFound() {
        form_->edSearch->setFocus();
        QTest::keyClicks(form_->edSearch, "Fe");
        QTest::keyClick(form_->edSearch, Qt::Key_Return); // "快速定位" is the default button
        QCOMPARE(form_->focusWidget(), static_cast<QWidget*>(Grid()));
        QCOMPARE(Grid()->Name(Grid()->currentRow()), QString("Fe"));
        QVERIFY(form_->isVisible());
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(CustomAWTest)
#include "tst_customaw.moc"
