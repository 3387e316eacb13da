// Who runs when the lock can or cannot be made; the hand-over between processes is tested under
// Xvfb with the real program.
#include "SingleInstance.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void TheFirstStartRuns() {
        QTemporaryDir folder;
        TSingleInstance instance("zerafin", folder.path());
        QCOMPARE(instance.Start(), TSingleInstance::TRole::Primary);
        QVERIFY(QFile::exists(instance.LockPath()));
    }

    // A lock that cannot be made at all (here its folder cannot exist, as a file stands where
    // the folder should be) says nothing about another copy: the program runs.
    void ALockThatCannotBeMadeDoesNotStopTheProgram() {
        QTemporaryDir folder;
        QFile blocker(folder.filePath("not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        TSingleInstance instance("zerafin", blocker.fileName() + "/runtime");
        QCOMPARE(instance.Start(), TSingleInstance::TRole::Primary);
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
