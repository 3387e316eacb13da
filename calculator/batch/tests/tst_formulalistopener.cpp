// Formula lists opened from a command line (this start's or a second start's): the batch window
// opens modally over the main window with the file loading, asks whether to empty the list only
// when it holds rows, reports a file it cannot read, and loses nothing of what it holds or of
// files that arrive while it is busy.
#include "BatchForm.h"
#include "BatchLoader.h"
#include "BatchTableModel.h"
#include "EngineState.h"
#include "FormulaListOpener.h"
#include "ModalWatcher.h"
#include "OffscreenTestMain.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

QStringList Formulas(const TBatchTableModel& model) {
    QStringList out;
    for (int r = 0; r < model.RowCount(); ++r) out << QString::fromStdString(model.Row(r).Formula);
    return out;
}

QByteArray ManyLines(int count) {
    QByteArray text;
    for (int i = 0; i < count; ++i) text += i % 2 ? "NaCl\n" : "KCl\n";
    return text;
}

} // namespace

class TestFormulaListOpener : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    std::unique_ptr<QWidget> main_;
    TfrmBatch* batch_ = nullptr;
    std::unique_ptr<TFormulaListOpener> opener_;
    int broughtBack_ = 0;

    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return QString();
        return path;
    }

    // Runs the event loop until the batch window shows, idle, and `done` holds; then `look`
    // sees it and it is closed as by its close button. False when that does not come.
    bool WhenShown(
        std::function<bool()> done, std::function<void()> look = [] {}, int msecs = 20000) {
        bool closed = false;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (closed || QApplication::activeModalWidget() != batch_ || batch_->IsLoading() ||
                !done())
                return;
            look();
            closed = true;
            batch_->close();
        });
        poll.start();
        const bool ok = QTest::qWaitFor([&] { return closed && !batch_->isVisible(); }, msecs);
        QTest::qWait(20); // the modal run returns
        return ok;
    }
    bool Loaded(int rows) {
        return WhenShown([this, rows] { return batch_->Model->RowCount() == rows; });
    }

private slots:
    void init() {
        ResetEngineAndSettings();
        main_ = std::make_unique<QWidget>();
        main_->show();
        batch_ = new TfrmBatch(main_.get());
        broughtBack_ = 0;
        // As the main window's ResetForm: every dialog closed, innermost first.
        opener_ = std::make_unique<TFormulaListOpener>(*batch_, *main_, [this] {
            ++broughtBack_;
            while (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
                if (QApplication::activeModalWidget() == modal) break;
            }
        });
    }
    void cleanup() {
        opener_.reset();
        main_.reset();
    }

    void opensTheBatchWindowWithTheFile() {
        TModalWatcher question;
        question.AnswerMessage(QMessageBox::No);
        opener_->Open(WriteFile("列表 one.txt", "H2O\n\nxx\nNaCl\n"));
        QVERIFY(!batch_->isVisible()); // returns at once: a second start waits for the answer
        QCOMPARE(broughtBack_, 1);
        QString caption;
        bool modal = false;
        QVERIFY(WhenShown([this] { return batch_->Model->RowCount() == 2; },
                          [&] {
                              caption = batch_->windowTitle();
                              modal = batch_->isModal();
                          }));
        QCOMPARE(Formulas(*batch_->Model), QStringList({"H2O", "NaCl"}));
        QCOMPARE(caption, QString("批量计算 - 共2项"));
        QVERIFY(modal);
        QCOMPARE(question.Shown, 0); // nothing in the list to empty
        QVERIFY(opener_->Waiting().isEmpty());
    }

    // With rows in the list, the question comes as for the load command.
    void questionWhenTheListHoldsRows_data() {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("keep") << QMessageBox::No << QStringList({"H2O", "KCl"});
        QTest::newRow("empty first") << QMessageBox::Yes << QStringList({"KCl"});
    }
    void questionWhenTheListHoldsRows() {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QStringList, rows);
        opener_->Open(WriteFile("first.txt", "H2O\n"));
        QVERIFY(Loaded(1));
        TModalWatcher question;
        question.AnswerMessage(answer);
        opener_->Open(WriteFile("second.txt", "KCl\n"));
        QVERIFY(WhenShown([&] { return question.Shown == 1; }));
        QCOMPARE(question.Title, QString("提示"));
        QCOMPARE(question.Text, QString("是否清空当前列表？"));
        QCOMPARE(question.DefaultButton, QMessageBox::No);
        QCOMPARE(Formulas(*batch_->Model), rows);
    }

    void unreadableFileIsReportedAndTheListStays() {
        opener_->Open(WriteFile("first.txt", "H2O\nNaCl\n"));
        QVERIFY(Loaded(2));
        const QString missing = dir_.filePath("没有 this.txt");
        TModalWatcher message;
        message.AnswerMessage(QMessageBox::Ok);
        opener_->Open(missing);
        QVERIFY(WhenShown([&] { return message.Shown == 1; }));
        QCOMPARE(message.Title, QString("错误"));
        QCOMPARE(message.Icon, QMessageBox::Warning);
        QVERIFY2(message.Text.startsWith("无法读取文件：\n\"" + missing + "\"\n"),
                 qPrintable(message.Text));
        QCOMPARE(Formulas(*batch_->Model), QStringList({"H2O", "NaCl"}));
    }

    // A file that arrives during a load waits for it: closing the window would drop that load.
    void fileDuringALoadFollowsIt() {
        batch_->Loader().SliceMilliseconds = 0;
        const QString second = WriteFile("second.txt", "H2SO4\n");
        TModalWatcher question;
        question.AnswerMessage(QMessageBox::No);
        bool handedDuringLoad = false;
        connect(&batch_->Loader(), &TBatchLoader::Progress, this, [&](int permille) {
            if (handedDuringLoad || permille < 600) return;
            handedDuringLoad = true;
            opener_->Open(second);
            QVERIFY(batch_->isVisible()); // not closed
        });
        opener_->Open(WriteFile("long.txt", ManyLines(20000)));
        QVERIFY(Loaded(20001));
        QVERIFY(handedDuringLoad);
        QCOMPARE(broughtBack_, 1);
        QCOMPARE(question.Shown, 1); // only the second load found rows in the list
        QCOMPARE(Formulas(*batch_->Model).constLast(), QString("H2SO4"));
    }

    // A file that arrives while the window asks its question: the question ends as "No" (the
    // rows are kept), the window comes back and loads the new file, asking again.
    void fileDuringTheQuestion() {
        opener_->Open(WriteFile("first.txt", "H2O\n"));
        QVERIFY(Loaded(1));
        const QString third = WriteFile("third.txt", "NaCl\n");
        int questions = 0;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            if (++questions == 1)
                opener_->Open(third); // as a second start would, with the question open
            else
                box->button(QMessageBox::No)->click();
        });
        poll.start();
        opener_->Open(WriteFile("second.txt", "KCl\n"));
        QVERIFY(Loaded(3));
        QCOMPARE(questions, 2);
        QCOMPARE(Formulas(*batch_->Model), QStringList({"H2O", "KCl", "NaCl"}));
        QCOMPARE(broughtBack_, 3);
    }

    // The user closes the window during a load while another file waits: the load is dropped
    // as always when the window closes, and the window comes back for the waiting file.
    void waitingFileReopensTheWindow() {
        batch_->Loader().SliceMilliseconds = 0;
        bool closedDuringLoad = false;
        connect(&batch_->Loader(), &TBatchLoader::Progress, this, [&](int permille) {
            if (closedDuringLoad || permille < 600) return;
            opener_->Open(WriteFile("waiting.txt", "CuSO4-5H2O\n"));
            closedDuringLoad = true;
            batch_->reject();
        });
        opener_->Open(WriteFile("long.txt", ManyLines(20000)));
        QVERIFY(Loaded(1));
        QVERIFY(closedDuringLoad);
        QCOMPARE(Formulas(*batch_->Model), QStringList({"CuSO4-5H2O"}));
    }

    void otherRequestsAreNotFiles_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("payload");
        QTest::newRow("show") << "SHOW"
                              << "";
        QTest::newRow("open without a file") << "OPEN"
                                             << "";
        QTest::newRow("another command") << "QUIT"
                                         << "/tmp/x.txt";
    }
    void otherRequestsAreNotFiles() {
        QFETCH(QString, command);
        QFETCH(QString, payload);
        opener_->Request(command, payload);
        QTest::qWait(50);
        QVERIFY(!batch_->isVisible());
        QCOMPARE(broughtBack_, 0);
        QVERIFY(opener_->Waiting().isEmpty());
    }

    void openRequestTakesTheFile() {
        opener_->Request(TFormulaListOpener::Command, WriteFile("list.txt", "C2H5OH\n"));
        QVERIFY(Loaded(1));
        QCOMPARE(batch_->Model->Row(0).Condensed, std::string("C2H6O"));
    }
};

DESKTOP_OFFSCREEN_TEST_MAIN(TestFormulaListOpener)
#include "tst_formulalistopener.moc"
