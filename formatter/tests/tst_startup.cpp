// Starting Pelbar, tested with real Pelbar processes on the offscreen platform. One Pelbar per
// user: a second start hands over and ends; a copy that crashed leaves a lock and a socket that
// the next start clears and takes over; a live lock holder that never answers makes a second
// start fail clearly. Without any display Pelbar says so in one line.

#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/prctl.h>

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void secondStartHandsOverAndEnds();
    void answersOnlyItsOwnRequest_data();
    void answersOnlyItsOwnRequest();
    void crashedCopyIsTakenOver();
    void silentLockHolderMakesSecondStartFail();
    void noDisplayGivesOneClearLine();

private:
    std::unique_ptr<QProcess> StartPelbar();
    QByteArray Ask(const QByteArray& request);
    QString SocketPath() const { return runtime_->filePath(QStringLiteral("pelbar.socket")); }
    bool Answers() { return Ask("PELBAR/1 SHOW\n") == "PELBAR/1 OK\n"; }

    std::unique_ptr<QTemporaryDir> runtime_;
    std::vector<std::unique_ptr<QProcess>> started_;
};

void StartupTest::init() {
    runtime_ = std::make_unique<QTemporaryDir>(); // private (0700), like XDG_RUNTIME_DIR
    QVERIFY(runtime_->isValid());
}

void StartupTest::cleanup() {
    for (auto& p : started_) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
    started_.clear();
    runtime_.reset();
}

std::unique_ptr<QProcess> StartupTest::StartPelbar() {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_->path());
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=/nonexistent/pelbar-test-bus"));
    p->setProcessEnvironment(env);
    p->setProgram(QStringLiteral(PELBAR_EXE));
    // A Pelbar started here ends with the test, even when the test itself dies.
    p->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    p->start();
    return p;
}

QByteArray StartupTest::Ask(const QByteArray& request) {
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    if (!socket.waitForConnected(1000)) return "no connection";
    socket.write(request);
    socket.waitForBytesWritten(1000);
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(2000)) return "no answer";
    return socket.readLine();
}

void StartupTest::secondStartHandsOverAndEnds() {
    started_.push_back(StartPelbar());
    QProcess& first = *started_.back();
    QTRY_VERIFY_WITH_TIMEOUT(Answers(), 10000);

    started_.push_back(StartPelbar());
    QProcess& second = *started_.back();
    QVERIFY(second.waitForFinished(8000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    QVERIFY(Answers());
}

void StartupTest::answersOnlyItsOwnRequest_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("show") << QByteArray("PELBAR/1 SHOW\n") << QByteArray("PELBAR/1 OK\n");
    QTest::newRow("later version")
        << QByteArray("PELBAR/2 SHOW\n") << QByteArray("PELBAR/1 UNKNOWN\n");
    QTest::newRow("garbage") << QByteArray("hello\n") << QByteArray("PELBAR/1 UNKNOWN\n");
}

void StartupTest::answersOnlyItsOwnRequest() {
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    started_.push_back(StartPelbar());
    QTRY_VERIFY_WITH_TIMEOUT(Answers(), 10000);
    QCOMPARE(Ask(request), reply);
    QCOMPARE(started_.back()->state(), QProcess::Running);
}

void StartupTest::crashedCopyIsTakenOver() {
    started_.push_back(StartPelbar());
    QProcess& crashed = *started_.back();
    QTRY_VERIFY_WITH_TIMEOUT(Answers(), 10000);
    crashed.kill(); // SIGKILL: no clean-up at all
    QVERIFY(crashed.waitForFinished(5000));
    QVERIFY(QFile::exists(runtime_->filePath(QStringLiteral("pelbar.lock"))));
    QVERIFY(QFile::exists(SocketPath()));
    QVERIFY(!Answers());

    started_.push_back(StartPelbar());
    QProcess& next = *started_.back();
    QVERIFY(!next.waitForFinished(2500)); // it stays: it is the copy now
    QTRY_VERIFY_WITH_TIMEOUT(Answers(), 10000);

    started_.push_back(StartPelbar());
    QVERIFY(started_.back()->waitForFinished(8000));
    QCOMPARE(started_.back()->exitCode(), 0);
    QCOMPARE(next.state(), QProcess::Running);
}

void StartupTest::silentLockHolderMakesSecondStartFail() {
    // A live process holds the lock but never answers (hung, or not Pelbar's protocol).
    QLockFile held(runtime_->filePath(QStringLiteral("pelbar.lock")));
    held.setStaleLockTime(0);
    QVERIFY(held.tryLock(0));
    started_.push_back(StartPelbar());
    QProcess& p = *started_.back();
    QVERIFY(p.waitForFinished(15000));
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(p.readAllStandardError().contains("does not answer"), "no clear message");
}

void StartupTest::noDisplayGivesOneClearLine() {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_->path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(PELBAR_EXE), QStringList());
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit); // no abort
    QCOMPARE(p.exitCode(), 1);
    const QByteArray err = p.readAllStandardError();
    QCOMPARE(err.count('\n'), 1);
    QVERIFY2(err.contains("cannot open a display"), err.constData());
    QVERIFY(!QFile::exists(SocketPath())); // it never got as far as claiming the single instance
}

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
