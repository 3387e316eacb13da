// One running copy per program and user: who runs when the lock can or cannot be made, the
// hand-over of a request with its payload between real processes, the replies to requests the
// running copy does not know, and the take-over after a crash.
#include "OffscreenTestMain.h"
#include "SingleInstance.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <map>
#include <memory>
#include <sys/prctl.h>

using namespace Qt::StringLiterals;

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        folder_ = std::make_unique<QTemporaryDir>(); // private (0700), like XDG_RUNTIME_DIR
        QVERIFY(folder_->isValid());
    }
    void cleanup() {
        for (auto& p : started_) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        started_.clear();
        output_.clear();
        folder_.reset();
    }

    void TheFirstStartRuns() {
        TSingleInstance instance("zerafin", folder_->path());
        QCOMPARE(instance.Start(), TSingleInstance::TRole::Primary);
        QVERIFY(QFile::exists(instance.LockPath()));
        QVERIFY(QFile::exists(instance.SocketPath()));
        QCOMPARE(instance.LockPath(), folder_->filePath(u"zerafin.lock"_s));
    }

    // A lock that cannot be made at all (here its folder cannot exist, as a file stands where
    // the folder should be) says nothing about another copy: the program runs.
    void ALockThatCannotBeMadeDoesNotStopTheProgram() {
        QFile blocker(folder_->filePath(u"not-a-folder"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        TSingleInstance instance("zerafin", blocker.fileName() + "/runtime");
        QCOMPARE(instance.Start(), TSingleInstance::TRole::Primary);
    }

    void payloadArrivesWhole_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("payload");
        QTest::newRow("show") << u"SHOW"_s << QString();
        QTest::newRow("path with spaces and Chinese")
            << u"OPEN"_s << u"/home/用户/my files/硫酸 铜 (2).txt"_s;
        QTest::newRow("newline, percent, plus and tab") << u"OPEN"_s << u"/tmp/a\nb%20c+d\te"_s;
        QTest::newRow("outside the BMP") << u"OPEN"_s << u"/tmp/\U0001D465.txt"_s;
        // 4096 bytes, the longest path Linux takes.
        QTest::newRow("a path as long as Linux allows")
            << u"OPEN"_s << u"/"_s + QString(1365, u'中');
    }
    void payloadArrivesWhole() {
        QFETCH(QString, command);
        QFETCH(QString, payload);
        QProcess& first = StartProbe("zerafin");
        QVERIFY(WaitForLine(first, "role primary"));
        QProcess& second =
            StartProbe("zerafin", {command, QString::fromLatin1(payload.toUtf8().toHex())});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.readAllStandardOutput(), QByteArray("role handed-over\n"));
        QCOMPARE(second.exitCode(), 0);
        // Handled before the reply went back: the line is there by now.
        QVERIFY(
            WaitForLine(first, "request " + command.toLatin1() + ' ' + payload.toUtf8().toHex()));
        QCOMPARE(first.state(), QProcess::Running);
    }

    // What a newer version, another program or anything else may send: a clear reply, and the
    // running copy goes on answering.
    void unknownRequestsGetAClearReply_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("newer version") << QByteArray("ZERAFIN/2 OPEN /tmp/x\n");
        QTest::newRow("command it does not take") << QByteArray("ZERAFIN/1 FLY\n");
        QTest::newRow("lower case") << QByteArray("zerafin/1 show\n");
        QTest::newRow("another program") << QByteArray("PELBAR/1 SHOW\n");
        QTest::newRow("the older protocol") << QByteArray("SHOW 1\n");
        QTest::newRow("garbage") << QByteArray("hello\n");
        QTest::newRow("empty line") << QByteArray("\n");
        QTest::newRow("too many fields") << QByteArray("ZERAFIN/1 OPEN a b\n");
        QTest::newRow("not UTF-8") << QByteArray("ZERAFIN/1 \xff\xfe\n");
    }
    void unknownRequestsGetAClearReply() {
        QFETCH(QByteArray, request);
        QProcess& first = StartProbe("zerafin");
        QVERIFY(WaitForLine(first, "role primary"));
        QCOMPARE(Ask(request), QByteArray("ZERAFIN/1 UNKNOWN\n"));
        QCOMPARE(Ask("ZERAFIN/1 SHOW\n"), QByteArray("ZERAFIN/1 OK\n"));
        QCOMPARE(first.state(), QProcess::Running);
        QVERIFY(!first.readAllStandardOutput().contains("request FLY"));
    }

    // A start that asks the running copy for something it does not know says so.
    void aRequestTheRunningCopyDoesNotKnowIsRefused() {
        QProcess& first = StartProbe("zerafin");
        QVERIFY(WaitForLine(first, "role primary"));
        QProcess& second = StartProbe("zerafin", {u"FLY"_s});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.readAllStandardOutput(), QByteArray("role refused\n"));
        QCOMPARE(second.exitCode(), 2);
        QCOMPARE(first.state(), QProcess::Running);
    }

    // A request longer than any of ours is cut off, and one that never comes is given up.
    void oversizedAndSilentClientsAreDropped() {
        QProcess& first = StartProbe("zerafin");
        QVERIFY(WaitForLine(first, "role primary"));
        QLocalSocket flood;
        flood.connectToServer(folder_->filePath(u"zerafin.socket"_s));
        QVERIFY(flood.waitForConnected(2000));
        flood.write(QByteArray(20000, 'x'));
        flood.flush();
        QTRY_VERIFY_WITH_TIMEOUT(flood.state() == QLocalSocket::UnconnectedState, 5000);

        QLocalSocket silent;
        silent.connectToServer(folder_->filePath(u"zerafin.socket"_s));
        QVERIFY(silent.waitForConnected(2000));
        QTRY_VERIFY_WITH_TIMEOUT(silent.state() == QLocalSocket::UnconnectedState, 8000);
        QCOMPARE(Ask("ZERAFIN/1 SHOW\n"), QByteArray("ZERAFIN/1 OK\n"));
    }

    // Each program has its own lock and socket: both run at once.
    void twoProgramsRunAtOnce() {
        QProcess& zerafin = StartProbe("zerafin");
        QProcess& pelbar = StartProbe("pelbar");
        QVERIFY(WaitForLine(zerafin, "role primary"));
        QVERIFY(WaitForLine(pelbar, "role primary"));
        QProcess& again = StartProbe("pelbar");
        QVERIFY(again.waitForFinished(10000));
        QCOMPARE(again.exitCode(), 0);
        QVERIFY(WaitForLine(pelbar, "request SHOW "));
        QVERIFY(!zerafin.readAllStandardOutput().contains("request"));
    }

    void crashedCopyIsTakenOver() {
        QProcess& crashed = StartProbe("zerafin");
        QVERIFY(WaitForLine(crashed, "role primary"));
        crashed.kill(); // SIGKILL: no clean-up at all
        QVERIFY(crashed.waitForFinished(5000));
        QVERIFY(QFile::exists(folder_->filePath(u"zerafin.lock"_s)));
        QVERIFY(QFile::exists(folder_->filePath(u"zerafin.socket"_s)));
        QProcess& next = StartProbe("zerafin");
        QVERIFY(WaitForLine(next, "role primary"));
        QCOMPARE(Ask("ZERAFIN/1 SHOW\n"), QByteArray("ZERAFIN/1 OK\n"));
    }

    // The lock file is written once at start; its age must not make it look abandoned.
    void aCopyRunningForLongKeepsItsLock() {
        QProcess& first = StartProbe("zerafin");
        QVERIFY(WaitForLine(first, "role primary"));
        QFile lock(folder_->filePath(u"zerafin.lock"_s));
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
        lock.close();
        QProcess& second = StartProbe("zerafin");
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.readAllStandardOutput(), QByteArray("role handed-over\n"));
    }

    // A live process holds the lock but never answers (hung, or not speaking this protocol).
    void aSilentLockHolderGivesNoAnswer() {
        QLockFile held(folder_->filePath(u"zerafin.lock"_s));
        held.setStaleLockTime(0);
        QVERIFY(held.tryLock(0));
        QProcess& probe = StartProbe("zerafin");
        QVERIFY(probe.waitForFinished(15000));
        QCOMPARE(probe.readAllStandardOutput(), QByteArray("role no-answer\n"));
        QCOMPARE(probe.exitCode(), 1);
    }

    // The running copy ends while a second start tries to reach it: the start takes over.
    void aCopyEndingDuringTheHandOverIsTakenOver() {
        auto held = std::make_unique<QLockFile>(folder_->filePath(u"zerafin.lock"_s));
        held->setStaleLockTime(0);
        QVERIFY(held->tryLock(0));
        QProcess& probe = StartProbe("zerafin");
        QTest::qWait(400);
        held.reset(); // unlocks
        QVERIFY(WaitForLine(probe, "role primary"));
        QCOMPARE(Ask("ZERAFIN/1 SHOW\n"), QByteArray("ZERAFIN/1 OK\n"));
    }

    void explanations() {
        const QString noAnswer =
            TSingleInstance::Explain(TSingleInstance::TRole::NoAnswer, "Pelbar");
        QVERIFY(noAnswer.startsWith(u"Pelbar: "_s));
        QVERIFY(noAnswer.contains(u"does not answer"_s));
        QVERIFY(noAnswer.contains(u"没有应答"_s));
        QVERIFY(!noAnswer.contains(u'\n'));
        QVERIFY(TSingleInstance::Explain(TSingleInstance::TRole::Refused, "Zerafin")
                    .startsWith(u"Zerafin: "_s));
        QVERIFY(TSingleInstance::Explain(TSingleInstance::TRole::Primary, "Zerafin").isEmpty());
        QVERIFY(TSingleInstance::Explain(TSingleInstance::TRole::HandedOver, "Zerafin").isEmpty());
    }

private:
    QProcess& StartProbe(const QString& name, const QStringList& request = {}) {
        auto p = std::make_unique<QProcess>();
        p->setProgram(QStringLiteral(DESKTOP_INSTANCE_PROBE));
        p->setArguments(QStringList{name, folder_->path()} + request);
        p->setProcessChannelMode(QProcess::SeparateChannels);
        // A probe started here ends with the test, even when the test itself dies.
        p->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        p->start();
        started_.push_back(std::move(p));
        return *started_.back();
    }

    // Waits until the process printed a line starting with `start`; keeps what it read.
    bool WaitForLine(QProcess& p, const QByteArray& start) {
        QByteArray& seen = output_[&p];
        for (int round = 0; round < 100; ++round) {
            seen += p.readAllStandardOutput();
            for (const QByteArray& line : seen.split('\n'))
                if (line.startsWith(start)) return true;
            if (!p.waitForReadyRead(100) && p.state() == QProcess::NotRunning) return false;
        }
        return false;
    }

    QByteArray Ask(const QByteArray& request) {
        QLocalSocket socket;
        socket.connectToServer(folder_->filePath(u"zerafin.socket"_s));
        if (!socket.waitForConnected(2000)) return "no connection";
        socket.write(request);
        socket.waitForBytesWritten(1000);
        while (!socket.canReadLine())
            if (!socket.waitForReadyRead(3000)) return "no answer";
        return socket.readLine();
    }

    std::unique_ptr<QTemporaryDir> folder_;
    std::vector<std::unique_ptr<QProcess>> started_;
    std::map<QProcess*, QByteArray> output_;
};

DESKTOP_OFFSCREEN_TEST_MAIN(SingleInstanceTest)
#include "tst_singleinstance.moc"
