// Where the shipped files are found: beside the program, in an installed tree, or neither.
#include "ShippedFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each test lays out a tree under root_, with usr/bin as the program's folder, and creates only
// the files its case needs.
class TShippedFilesTest : public QObject {
    Q_OBJECT

    QTemporaryDir root_;

    // Creates an empty file at a path relative to root_, making its folders first. The file is
    // closed when the QFile goes out of scope.
    void Touch(const QString& relative) {
        const QString path = root_.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private slots:
    void init() {
        QVERIFY(root_.isValid());
        QDir(root_.path()).removeRecursively();
        // usr/bin is always present because it is the folder passed as the program's location.
        QDir().mkpath(root_.filePath("usr/bin"));
    }

    void findsTheFirstPlaceThatHoldsIt_data() {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found");
        QTest::newRow("beside the program (build tree, unpacked copy)")
            << QStringList{"usr/bin/Zerafin.qch", "usr/share/zerafin/Zerafin.qch"} << "Zerafin.qch"
            << "usr/bin/Zerafin.qch";
        QTest::newRow("installed data folder")
            << QStringList{"usr/share/zerafin/Zerafin.qch"} << "Zerafin.qch"
            << "usr/share/zerafin/Zerafin.qch";
        QTest::newRow("installed documentation folder")
            << QStringList{"usr/share/doc/zerafin/ChangeLog.txt"} << "ChangeLog.txt"
            << "usr/share/doc/zerafin/ChangeLog.txt";
        // With no copy anywhere, the result is still the path beside the program, so a message has
        // a path to name.
        QTest::newRow("nowhere: the place beside the program, for the message")
            << QStringList{} << "ChangeLog.txt"
            << "usr/bin/ChangeLog.txt";
        // A directory with the file's name sits beside the program. It must be passed over for the
        // next place that holds a real file.
        QTest::newRow("a folder of that name is no file")
            << QStringList{"usr/bin/ChangeLog.txt/x", "usr/share/doc/zerafin/ChangeLog.txt"}
            << "ChangeLog.txt"
            << "usr/share/doc/zerafin/ChangeLog.txt";
    }
    void findsTheFirstPlaceThatHoldsIt() {
        QFETCH(QStringList, present);
        QFETCH(QString, name);
        QFETCH(QString, found);
        for (const QString& file : present) Touch(file);
        // Both sides go through cleanPath, so the way the finder joins folders and names doesn't
        // matter.
        QCOMPARE(QDir::cleanPath(FindShippedFile(root_.filePath("usr/bin"), name)),
                 QDir::cleanPath(root_.filePath(found)));
    }

    void installedTreeIsRecognised() {
        const QString bin = root_.filePath("usr/bin");
        QVERIFY(!RunsInstalled(bin));
        Touch("usr/share/doc/zerafin/ChangeLog.txt"); // documentation alone makes no installed tree
        QVERIFY(!RunsInstalled(bin));
        // Here the installed data folder is the step that turns RunsInstalled true.
        QVERIFY(QDir().mkpath(root_.filePath("usr/share/zerafin")));
        QVERIFY(RunsInstalled(bin));
    }
};

QTEST_GUILESS_MAIN(TShippedFilesTest)
#include "tst_shippedfiles.moc"
