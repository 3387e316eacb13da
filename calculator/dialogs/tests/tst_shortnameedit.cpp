// The abbreviation editor "缩写设定": filling, the checks of "确定" with their messages, row
// commands, clearing, list files, and how its cells are drawn.
#include "DialogTestSupport.h"
#include "NameValueGrid.h"
#include "OffscreenTestMain.h"
#include "ShortNameEditForm.h"
#include "check.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <QTest>
#include <QToolButton>

#include <memory>

// Registering TGridRows as a metatype lets it serve as a data column for QTest::addColumn and
// QFETCH.
Q_DECLARE_METATYPE(TGridRows)

namespace {

using Lists = std::vector<std::string>;
using Button = QMessageBox::StandardButton;

// The grid's view of the lists set in init: the same names, with the values shown without their
// angle brackets.
const TGridRows StartRows = {{"Me", "CH3"}, {"Ph", "C6H5"}};

// An empty array on failure makes the comparison with the expected bytes fail.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is closed when it leaves scope, so the bytes are on disk before the form reads them.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class ShortNameEditTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    std::unique_ptr<TfrmSNEdit> form_;
    // Both file choosers return it; an empty string stands for a cancelled file dialog.
    QString chosenFile_; // what the file dialogs "choose"

    TNameValueGrid* Grid() const { return form_->VLEShort; }
    TGridRows Rows() const { return Grid()->Rows(); }

private slots:
    void init() {
        ResetProgramState();
        // The lists hold values in angle brackets, the form in which "确定" writes them back.
        chem::ShortNameList = {"Me", "Ph"};
        chem::ShortValueList = {"<CH3>", "<C6H5>"};
        form_ = std::make_unique<TfrmSNEdit>();
        // The stubs replace the file dialogs, so loading and saving run without user input.
        form_->FileChooser.ChooseOpen = [this](QWidget*, const QString&) { return chosenFile_; };
        form_->FileChooser.ChooseSave = [this](QWidget*, const QString&) { return chosenFile_; };
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        // The form must be the active window for key clicks and Tab to reach the grid.
        QApplication::setActiveWindow(form_.get());
    }
    void cleanup() {
        form_.reset();
        ResetProgramState();
    }

    void showingFillsFromTheListsEveryTime() {
        QCOMPARE(form_->windowTitle(), QString("缩写设定"));
        QCOMPARE(Rows(), StartRows); // values without their angle brackets
        QCOMPARE(Grid()->horizontalHeaderItem(0)->text(), QString("缩写"));
        QCOMPARE(Grid()->horizontalHeaderItem(1)->text(), QString("代替值"));
        QVERIFY(form_->minimumWidth() >= 484 && form_->minimumHeight() >= 282);
        // The edit is made without "确定", so the lists must stay as they were, and the next show
        // must refill the grid from them.
        Grid()->item(0, 1)->setText("CH4");
        form_->btnCancel->click();
        QVERIFY(!form_->isVisible());
        QCOMPARE(chem::ShortValueList, Lists({"<CH3>", "<C6H5>"}));
        form_->show();
        QCOMPARE(Rows(), StartRows); // an earlier cancelled edit leaves no trace
    }

    void tabLeavesTheGridForTheButtons() {
        // Seven Tab steps visit the grid and six buttons and then return to the grid; the arrow
        // buttons are not among the stops.
        QCOMPARE(TabStops(Grid(), 7),
                 QStringList({"VLEShort", "btnClear", "btnLoad", "btnSave", "btnLoadCommon",
                              "btnOK", "btnCancel", "VLEShort"}));
    }

    // Each row gives the grid contents, the answers for any message boxes in order, the expected
    // messages and titles, where the focus lands, and the lists afterwards.
    void confirming_data() {
        QTest::addColumn<TGridRows>("rows");
        QTest::addColumn<QList<Button>>("answers");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("focusRow"); // -1: the window closed
        QTest::addColumn<int>("focusColumn");
        QTest::addColumn<QStringList>("names"); // the lists afterwards
        QTest::addColumn<QStringList>("values");
        const QStringList before{"Me", "Ph"}, beforeValues{"<CH3>", "<C6H5>"};
        // An empty name or an angle bracket in a name stops the check with an "错误" box. A doubtful
        // value gets a "警告" question instead.
        const QString empty = "缩写不能为空！", angle = "缩写中不能含有尖括号！",
                      doubtful = "您输入的缩写代替值中有不正确的项，是否继续？";

        QTest::newRow("good rows replace the lists")
            << TGridRows{{"Et", "C2H5"}, {"Me", "CH3"}} << QList<Button>{} << QStringList{}
            << QStringList{} << -1 << -1 << QStringList{"Et", "Me"}
            << QStringList{"<C2H5>", "<CH3>"};
        QTest::newRow("empty grid empties the lists")
            << TGridRows{} << QList<Button>{} << QStringList{} << QStringList{} << -1 << -1
            << QStringList{} << QStringList{};
        // The check stops at the first failing row, here row 1, and puts the focus on its name.
        QTest::newRow("empty name")
            << TGridRows{{"Et", "C2H5"}, {"", "CH3"}} << QList<Button>{} << QStringList{empty}
            << QStringList{"错误"} << 1 << 0 << before << beforeValues;
        // An angle bracket anywhere in a name fails it, whether in the middle, alone or at the
        // start.
        QTest::newRow("name a>b") << TGridRows{{"a>b", "CH3"}} << QList<Button>{}
                                  << QStringList{angle} << QStringList{"错误"} << 0 << 0 << before
                                  << beforeValues;
        QTest::newRow("name >") << TGridRows{{"Et", "C2H5"}, {">", "CH3"}} << QList<Button>{}
                                << QStringList{angle} << QStringList{"错误"} << 1 << 0 << before
                                << beforeValues;
        QTest::newRow("name <Me") << TGridRows{{"<Me", "CH3"}} << QList<Button>{}
                                  << QStringList{angle} << QStringList{"错误"} << 0 << 0 << before
                                  << beforeValues;
        // Yes keeps the doubtful value, which is stored like any other with angle brackets added.
        QTest::newRow("bad value, Yes")
            << TGridRows{{"X", "C6H5("}} << QList<Button>{Button::Yes} << QStringList{doubtful}
            << QStringList{"警告"} << -1 << -1 << QStringList{"X"} << QStringList{"<C6H5(>"};
        // No stops on the doubtful row with the focus on its value in column 1, and the lists stay
        // unchanged.
        QTest::newRow("bad value, No")
            << TGridRows{{"Et", "C2H5"}, {"X", "C6H5("}} << QList<Button>{Button::No}
            << QStringList{doubtful} << QStringList{"警告"} << 1 << 1 << before << beforeValues;
        // Names that differ only in case are two entries, and no message appears.
        QTest::newRow("names differing only in case")
            << TGridRows{{"Ph", "C6H5"}, {"PH", "PH3"}} << QList<Button>{} << QStringList{}
            << QStringList{} << -1 << -1 << QStringList{"Ph", "PH"}
            << QStringList{"<C6H5>", "<C6H5>"};
        // Rows are checked from the top. Row 1's value Xx is doubtful and answered Yes, then row
        // 2's empty name stops everything, so the focus lands on row 2, column 0, and nothing is
        // taken despite the Yes.
        QTest::newRow("stop at row 3 of 5")
            << TGridRows{{"a", "H"}, {"b", "Xx"}, {"", "N"}, {"d", "C"}, {"e", "S"}}
            << QList<Button>{Button::Yes} << QStringList{doubtful, empty}
            << QStringList{"警告", "错误"} << 2 << 0 << before << beforeValues;
    }
    void confirming() {
        QFETCH(TGridRows, rows);
        QFETCH(QList<Button>, answers);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, titles);
        QFETCH(int, focusRow);
        QFETCH(int, focusColumn);
        QFETCH(QStringList, names);
        QFETCH(QStringList, values);

        Grid()->SetRows(rows);
        // The answerer gives the queued answers to the message boxes in the order they appear.
        TMessageBoxAnswerer answerer({answers.begin(), answers.end()});
        form_->btnOK->click();
        QCOMPARE(answerer.Texts(), messages);
        for (int i = 0; i < answerer.Shown.size(); ++i) {
            QCOMPARE(answerer.Shown[i].Title, titles[i]);
            // The title decides the icon: "警告" questions are warnings whose default is No, and the
            // only other title here, "错误", is a critical error.
            const bool warning = titles[i] == "警告";
            QCOMPARE(answerer.Shown[i].Icon,
                     warning ? QMessageBox::Warning : QMessageBox::Critical);
            if (warning) QCOMPARE(answerer.Shown[i].DefaultButton, QMessageBox::No);
        }
        // The form must stay open in just the cases that give a focus row.
        QCOMPARE(form_->isVisible(), focusRow >= 0);
        if (focusRow >= 0) {
            QCOMPARE(Grid()->currentRow(), focusRow);
            QCOMPARE(Grid()->currentColumn(), focusColumn);
            QCOMPARE(form_->focusWidget(), Grid()); // the focus once the message has gone
        }
        Lists expectedNames, expectedValues;
        for (const QString& name : names) expectedNames.push_back(name.toStdString());
        for (const QString& value : values) expectedValues.push_back(value.toStdString());
        QCOMPARE(chem::ShortNameList, expectedNames);
        QCOMPARE(chem::ShortValueList, expectedValues);
        // A closed form has nothing left to cancel.
        if (focusRow < 0) return;
        form_->btnCancel->click(); // after a stop, cancelling leaves the lists as they were
        QCOMPARE(chem::ShortNameList, Lists({"Me", "Ph"}));
    }

    void keysEditRows() {
        Grid()->setFocus();
        // Column 1 is current. After Insert, the new row's name column becomes current, ready for
        // typing.
        Grid()->setCurrentCell(1, 1);
        QTest::keyClick(Grid(), Qt::Key_Insert); // before the current row
        QCOMPARE(Rows(), (TGridRows{{"Me", "CH3"}, {"", ""}, {"Ph", "C6H5"}}));
        QCOMPARE(Grid()->currentRow(), 1);
        QCOMPARE(Grid()->currentColumn(), 0);
        for (const char* key : {"E", "t"}) // typing starts editing the name
            QTest::keyClicks(QApplication::focusWidget(), key);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // QTRY_COMPARE waits because the typed text reaches the cell only after the editor
        // commits.
        QTRY_COMPARE(Grid()->Name(1), QString("Et"));
        QVERIFY(form_->isVisible()); // Enter ends the edit, not the dialog

        // Row 2 is the last of three rows.
        Grid()->setCurrentCell(2, 1);
        QTest::keyClick(Grid(), Qt::Key_Down); // on the last row: a row is added
        QCOMPARE(Grid()->rowCount(), 4);
        // The added row becomes current.
        QCOMPARE(Grid()->currentRow(), 3);
        QTest::keyClick(Grid(), Qt::Key_Down); // but one empty row is enough
        QCOMPARE(Grid()->rowCount(), 4);

        // Ctrl+Delete removes the current row, the empty row added above, leaving Et with the
        // empty value it was given.
        QTest::keyClick(Grid(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(Rows(), (TGridRows{{"Me", "CH3"}, {"Et", ""}, {"Ph", "C6H5"}}));
        Grid()->setCurrentCell(0, 0);
        QTest::keyClick(Grid(), Qt::Key_Down, Qt::ControlModifier); // moves the row
        QCOMPARE(Rows(), (TGridRows{{"Et", ""}, {"Me", "CH3"}, {"Ph", "C6H5"}}));
        // The selection moves with the row, from 0 to 1.
        QCOMPARE(Grid()->currentRow(), 1);

        // The same commands from the grid's menu, and the first row in an empty grid.
        Grid()->SetRows({});
        // On an empty grid, Insert makes the first row, and so does Down.
        form_->insertRowAction->trigger();
        QCOMPARE(Grid()->rowCount(), 1);
        form_->deleteRowAction->trigger();
        QCOMPARE(Grid()->rowCount(), 0);
        QTest::keyClick(Grid(), Qt::Key_Down);
        QCOMPARE(Grid()->rowCount(), 1);
        QCOMPARE(chem::ShortNameList, Lists({"Me", "Ph"})); // nothing taken yet
    }

    // Rows are named a, b, c with values 0, 1, 2; order is the names read top to bottom
    // afterwards.
    void arrowButtons_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("currentAfter");
        // Up swaps the current row with the one above it, and the selection follows. At either
        // end, or with a single row, nothing moves.
        QTest::newRow("up from the middle") << 3 << 1 << true << "bac" << 0;
        QTest::newRow("down from the middle") << 3 << 1 << false << "acb" << 2;
        QTest::newRow("up on the first row") << 3 << 0 << true << "abc" << 0;
        QTest::newRow("down on the last row") << 3 << 2 << false << "abc" << 2;
        QTest::newRow("up with one row") << 1 << 0 << true << "a" << 0;
        QTest::newRow("down with one row") << 1 << 0 << false << "a" << 0;
    }
    void arrowButtons() {
        QFETCH(int, rows);
        QFETCH(int, current);
        QFETCH(bool, up);
        QFETCH(QString, order);
        QFETCH(int, currentAfter);
        TGridRows gridRows;
        for (int i = 0; i < rows; ++i)
            gridRows.push_back({QString(QChar('a' + i)), QString::number(i)});
        Grid()->SetRows(gridRows);
        Grid()->setCurrentCell(current, 1);
        QTest::mouseClick(up ? form_->spdbtnUp : form_->spdbtnDown, Qt::LeftButton);
        QString shown;
        for (const TGridRow& row : Rows()) {
            shown += row.Name;
            // Row b must still carry 1, and so on, so a swap that moved only the names would fail
            // here.
            QCOMPARE(row.Value, QString::number(row.Name[0].unicode() - 'a')); // pairs stay whole
        }
        QCOMPARE(shown, order);
        QCOMPARE(Grid()->currentRow(), currentAfter);
    }

    void arrowButtonsSitByTheGridsMiddle() {
        // The buttons are checked at the minimum size and at a larger one, so they must follow
        // resizing.
        for (const QSize& size : {QSize(484, 282), QSize(700, 500)}) {
            form_->resize(size);
            QApplication::processEvents();
            const QRect grid = Grid()->geometry();
            // Up sits 33 pixels above the grid's vertical middle and Down 11 pixels below it. For
            // a grid starting at y 10 with height 200, the middle is 110, so Up is at 77 and Down
            // at 121.
            QCOMPARE(form_->spdbtnUp->y(), grid.top() + grid.height() / 2 - 33);
            QCOMPARE(form_->spdbtnDown->y(), grid.top() + grid.height() / 2 + 11);
            // These two checks place the buttons to the right of the grid and inside the form.
            QVERIFY(form_->spdbtnUp->x() > grid.right());
            QVERIFY(form_->spdbtnUp->geometry().right() < form_->width());
        }
    }

    void clearingAsksFirst() {
        {
            // The block ends this answerer before the next one is made, so each records only its
            // own box.
            TMessageBoxAnswerer no({Button::No});
            form_->btnClear->click();
            QCOMPARE(no.Shown.size(), 1);
            QCOMPARE(no.Shown[0].Title, QString("提示"));
            QCOMPARE(no.Shown[0].Text, QString("确认清除所有的缩写？"));
            QCOMPARE(no.Shown[0].Icon, QMessageBox::Question);
            QCOMPARE(Rows(), StartRows);
        }
        TMessageBoxAnswerer yes({Button::Yes});
        form_->btnClear->click();
        // Yes empties the grid and nothing else.
        QCOMPARE(Grid()->rowCount(), 0);
        QCOMPARE(chem::ShortNameList.size(), std::size_t(2)); // taken only by "确定"
        form_->btnOK->click();
        QVERIFY(chem::ShortNameList.empty());
        QVERIFY(chem::ShortValueList.empty());
    }

    // "载入常用缩写…" puts the shipped list into the grid, asking first when the user has rows of
    // their own; like every edit, the lists change only at "确定".
    void loadingTheCommonList_data() {
        QTest::addColumn<TGridRows>("start");
        QTest::addColumn<QList<int>>("answers"); // QMessageBox::StandardButton, in order
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("replaced");
        // Any row with content counts as the user's own. An empty grid, or one blank row, is
        // replaced without a question.
        QTest::newRow("user rows, answer No")
            << StartRows << QList<int>{Button::No} << true << false;
        QTest::newRow("user rows, answer Yes")
            << StartRows << QList<int>{Button::Yes} << true << true;
        // With no queued answer, the box is left to its default button, which must be No.
        QTest::newRow("user rows, Enter takes No") << StartRows << QList<int>{} << true << false;
        QTest::newRow("empty grid, no question") << TGridRows{} << QList<int>{} << false << true;
        QTest::newRow("only an empty row, no question")
            << TGridRows{{"", ""}} << QList<int>{} << false << true;
    }
    void loadingTheCommonList() {
        QFETCH(TGridRows, start);
        QFETCH(QList<int>, answers);
        QFETCH(bool, asked);
        QFETCH(bool, replaced);
        Grid()->SetRows(start);
        std::deque<Button> queue;
        // Answers are kept as ints in the data table and converted back to buttons here.
        for (int answer : answers) queue.push_back(static_cast<Button>(answer));
        TMessageBoxAnswerer answerer(queue);
        form_->btnLoadCommon->click();
        QCOMPARE(answerer.Shown.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(answerer.Shown[0].Title, QString("提示"));
            QCOMPARE(answerer.Shown[0].Text,
                     QString("载入常用缩写将替换表中现有的全部缩写，是否继续？"));
            QCOMPARE(answerer.Shown[0].Icon, QMessageBox::Question);
            QCOMPARE(answerer.Shown[0].DefaultButton, Button::No);
        }
        if (!replaced) {
            QCOMPARE(Rows(), start);
            return;
        }
        const TGridRows rows = Rows();
        // The shipped list must have at least 40 entries; the failure message carries the actual
        // count.
        QVERIFY2(rows.size() >= 40, qPrintable(QString::number(rows.size())));
        // Me and Ph appear in the shipped list as well as in StartRows, with the same values.
        for (const TGridRow& expected : TGridRows{{"Me", "CH3"},
                                                  {"Ph", "C6H5"},
                                                  {"Boc", "COOC4H9"},
                                                  {"THF", "C4H8O"},
                                                  {"DMSO", "C2H6OS"}})
            QVERIFY2(rows.contains(expected), qPrintable(expected.Name));
        QCOMPARE(chem::ShortNameList, Lists({"Me", "Ph"})); // not taken yet
        form_->btnOK->click(); // every shipped value passes the check: no question
        // The count is unchanged, so "确定" raised no new message.
        QCOMPARE(answerer.Shown.size(), asked ? 1 : 0);
        QVERIFY(!form_->isVisible());
        QCOMPARE(chem::ShortNameList.size(), std::size_t(rows.size()));
        // Active now: the editor's lists are what expansion reads.
        QCOMPARE(chem::ExpandShortNames("Et2O"), std::string("<C2H5>2O"));
        QCOMPARE(chem::ExpandShortNames("Ph3P"), std::string("<C6H5>3P"));
        QCOMPARE(chem::CheckFormula(chem::ExpandShortNames("OtBu")), 0);
    }

    // Every button shows its whole text, the longer "载入常用缩写…" too.
    void buttonTextsAreWhole() {
        for (QPushButton* button : {form_->btnClear, form_->btnLoad, form_->btnSave,
                                    form_->btnLoadCommon, form_->btnOK, form_->btnCancel})
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
        QCOMPARE(form_->btnLoadCommon->text(), QString("载入常用缩写…"));
    }

    void savedRowsLoadBack() {
        // The rows include a Chinese name, a row without a name and a row without a value, and all
        // of them must make the round trip.
        const TGridRows rows = {{"甲基", "CH3"}, {"Ph", "C6H5"}, {"", "no name"}, {"Et", ""}};
        Grid()->SetRows(rows);
        chosenFile_ = dir_.filePath("names.txt");
        // Each row is written as name=value, even when one side is empty.
        form_->btnSave->click();
        QCOMPARE(ReadAll(chosenFile_),
                 QByteArray("甲基=CH3\r\nPh=C6H5\r\n=no name\r\nEt=\r\n")); // UTF-8, CR LF
        // Emptying the grid first shows that the rows came back from the file.
        Grid()->SetRows({});
        form_->btnLoad->click();
        QCOMPARE(Rows(), rows);
    }

    void filesFromOtherEditorsLoad_data() {
        // Each case holds the same two rows in a different encoding, and loading must detect the
        // encoding without being told.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("GB18030") << QByteArray("\xBC\xD7\xBB\xF9=CH3\r\nPh=C6H5\r\n");
        // The length is given because these bytes contain zero bytes, which would end the literal
        // early.
        QTest::newRow("UTF-16 LE with BOM") << QByteArray("\xFF\xFE\x32\x75\xFA\x57=\0C\0H\0"
                                                          "3\0\n\0P\0h\0=\0C\0"
                                                          "6\0H\0"
                                                          "5\0",
                                                          30);
        QTest::newRow("UTF-8 with BOM, CR line ends")
            << QByteArray("\xEF\xBB\xBF\xE7\x94\xB2\xE5\x9F\xBA=CH3\rPh=C6H5");
    }
    void filesFromOtherEditorsLoad() {
        QFETCH(QByteArray, bytes);
        chosenFile_ = dir_.filePath("other.txt");
        WriteAll(chosenFile_, bytes);
        form_->btnLoad->click();
        // Every encoding and every kind of line end must yield the same rows.
        QCOMPARE(Rows(), (TGridRows{{"甲基", "CH3"}, {"Ph", "C6H5"}}));
    }

    void fileFailuresLeaveTheGrid() {
        TMessageBoxAnswerer answerer;
        // Loading a folder fails, and the message shows "无法读取文件：" with the path on a new line.
        chosenFile_ = dir_.path(); // a folder cannot be read as a list
        form_->btnLoad->click();
        // Writing a regular file named plain makes plain/names.txt impossible to create.
        WriteAll(dir_.filePath("plain"), "x");
        chosenFile_ = dir_.filePath("plain/names.txt"); // refused even to root
        form_->btnSave->click();
        chosenFile_.clear(); // the user cancels the file dialog
        // With an empty path, both buttons do nothing: no message and no change.
        form_->btnLoad->click();
        form_->btnSave->click();
        // There are exactly two messages, one for each real failure, and the grid keeps its start
        // rows.
        QCOMPARE(answerer.Texts(),
                 QStringList({"无法读取文件：\n" + dir_.path(),
                              "无法写入文件：\n" + dir_.filePath("plain/names.txt")}));
        QCOMPARE(Rows(), StartRows);
        QVERIFY(form_->isVisible());
    }

    void escapeInTheGridCancels() {
        Grid()->setFocus();
        // The change is made in the cell directly, and Escape must drop it along with the rest.
        Grid()->item(0, 0)->setText("Mex");
        // Escape while the grid has focus and no editor is open rejects the whole form.
        QTest::keyClick(Grid(), Qt::Key_Escape);
        QVERIFY(!form_->isVisible());
        QCOMPARE(form_->result(), int(QDialog::Rejected));
        QCOMPARE(chem::ShortNameList, Lists({"Me", "Ph"}));
    }

    void namesTakeNoEqualsSign() {
        Grid()->setFocus();
        Grid()->setCurrentCell(0, 0);
        // Opening the editor on the name cell puts the focus on its line edit.
        Grid()->editItem(Grid()->item(0, 0));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "a=b");
        // The = keystroke is dropped as it is typed.
        QCOMPARE(editor->text(), QString("ab"));
        QTest::keyClick(editor, Qt::Key_Return);
        // QTRY_COMPARE waits for the committed text to reach the cell.
        QTRY_COMPARE(Grid()->Name(0), QString("ab"));

        Grid()->setCurrentCell(0, 1); // values may hold one
        Grid()->editItem(Grid()->item(0, 1));
        editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "x=y");
        // The value editor keeps = as typed.
        QCOMPARE(editor->text(), QString("x=y"));
    }

    void cellsAreDrawnAsFormulas() {
        // One row each for a leading coefficient, subscript counts and an isotope mass in braces.
        Grid()->SetRows({{"W", "5H2O"}, {"Ca", "Ca3(PO4)2"}, {"Iso", "{13C}O2"}});
        // With the focus elsewhere, the grid draws its selection in the inactive colours, which
        // the last check relies on.
        form_->btnOK->setFocus(); // the grid without the focus shows its selection
        Grid()->setCurrentCell(2, 0);
        QApplication::processEvents();
        const QImage image = Grid()->viewport()->grab().toImage();
        const int rowHeight = TfrmSNEdit::RowHeight;
        // Rows have a fixed height, and the row-by-row pixel scans depend on it.
        QCOMPARE(Grid()->rowHeight(0), rowHeight);
        const int valueLeft = Grid()->columnViewportPosition(1);

        // Where pixels of a colour lie within a row's value cell: count and mean height.
        auto colourIn = [&](int row, auto isColour) {
            int count = 0, ySum = 0;
            // Scans the first 200 pixels of the value column over the full height of one row.
            for (int y = row * rowHeight; y < (row + 1) * rowHeight; ++y)
                for (int x = valueLeft; x < valueLeft + 200; ++x)
                    if (isColour(image.pixelColor(x, y))) {
                        ++count;
                        ySum += y - row * rowHeight;
                    }
            // The mean height is measured from the row's top; with no matching pixel it is 0.
            return std::pair<int, double>(count, count ? double(ySum) / count : 0);
        };
        // The colour tests use loose thresholds so that antialiased text still counts.
        auto blue = [](QColor c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; };
        auto green = [](QColor c) { return c.green() > 90 && c.red() < 60 && c.blue() < 60; };
        auto red = [](QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; };
        auto dark = [](QColor c) { return c.lightness() < 80; };

        const auto [coefficient, coefficientY] = colourIn(0, green); // the 5 of 5H2O
        const auto [counts, countY] = colourIn(1, blue);             // 3, 4 and 2, lowered
        const auto [letters, letterY] = colourIn(1, dark);
        QVERIFY(coefficient > 10);
        QVERIFY(counts > 10);
        // Subscript counts sit more than 2 pixels lower on average than the letters of the same
        // row.
        QVERIFY(countY > letterY + 2);
        const auto [isotope, isotopeY] = colourIn(2, red); // 13, raised
        QVERIFY(isotope > 10);
        // The isotope digits lie in the upper half of the row.
        QVERIFY(isotopeY < rowHeight / 2.0);

        // Backgrounds: window colour, light grey, and the selected cell in the highlight colour.
        const int right = Grid()->viewport()->width() - 3;
        QCOMPARE(image.pixelColor(right, rowHeight / 2), Grid()->palette().color(QPalette::Base));
        // Row 1 has the light grey background, while row 0 has the palette's base colour.
        QCOMPARE(image.pixelColor(right, rowHeight + rowHeight / 2), QColor(245, 245, 245));
        const int nameRight = Grid()->columnWidth(0) - 3;
        // Row 2's name cell is current and, with the focus on btnOK, is drawn in the inactive
        // highlight colour.
        QCOMPARE(image.pixelColor(nameRight, 2 * rowHeight + rowHeight / 2),
                 Grid()->palette().color(QPalette::Inactive, QPalette::Highlight));
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(ShortNameEditTest)
#include "tst_shortnameedit.moc"
