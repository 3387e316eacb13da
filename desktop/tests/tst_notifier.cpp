// Balloons through the notification service: what the notifier sends (checked by a fake
// org.freedesktop.Notifications on a private bus this test starts), that only clicks on its own
// notifications count, that a new balloon replaces the last, and what happens when the service
// reads markup, goes away or is replaced. Skipped without dbus-daemon or python3-dbus/-gi.
#include "Notifier.h"
#include "OffscreenTestMain.h"

#include <QDBusConnection>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/prctl.h>

using namespace Qt::StringLiterals;

namespace {

// The name under which each test's bus connection is registered. StopBus disconnects by this name,
// so the next StartBus can register it again.
const QString BusName = u"notifier-test"_s;

// A child that ends with the test, even when the test itself dies.
std::unique_ptr<QProcess> Child(const QString& program, const QStringList& arguments) {
    auto p = std::make_unique<QProcess>();
    p->setProgram(program);
    p->setArguments(arguments);
    // The modifier runs in the child between fork and exec, so the kernel signal is set for the
    // child process itself rather than for the test.
    p->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    return p;
}

// Kills the child and waits up to 5 s, so one test's bus or service does not overlap the next
// test's. The pointer is reset either way, so End on an empty or finished child does nothing
// harmful.
void End(std::unique_ptr<QProcess>& p) {
    if (p && p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
    }
    p.reset();
}

// A python3 that can run the fake service, or empty.
QString ServicePython() {
    // Tries python3 from PATH first, then /usr/bin/python3. A candidate counts only when importing
    // the modules the fake service needs ends normally with 0 within 20 s.
    for (const QString& python :
         {QStandardPaths::findExecutable(u"python3"_s), u"/usr/bin/python3"_s}) {
        if (python.isEmpty()) continue;
        QProcess check;
        check.start(python, {u"-c"_s, u"import dbus, dbus.service, gi.repository.GLib"_s});
        if (check.waitForFinished(20000) && check.exitStatus() == QProcess::NormalExit &&
            check.exitCode() == 0)
            return python;
    }
    return QString();
}

} // namespace

class NotifierTest : public QObject {
    Q_OBJECT
private slots:
    // Looked up once for the whole run. init skips every test when either one is missing.
    void initTestCase() {
        daemon_ = QStandardPaths::findExecutable(u"dbus-daemon"_s);
        python_ = ServicePython();
        // This name is what notifyArguments expects back in the desktop-entry hint.
        QGuiApplication::setDesktopFileName(u"notifier-test"_s);
    }

    void init() {
        if (daemon_.isEmpty() || python_.isEmpty())
            QSKIP("dbus-daemon or python3 with python3-dbus and python3-gi is missing");
        // Each test gets a fresh bus from the configured file, and cleanup takes it down again.
        StartBus(QStringLiteral(DESKTOP_SESSION_BUS_CONFIG));
    }

    void cleanup() { StopBus(); }

    void notifyArguments_data() {
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("iconName");
        // With TIcon::None, the icon set by SetAppIcon is expected as app_icon.
        QTest::newRow("none: the program's icon") << int(TNotifier::TIcon::None) << u"test-icon"_s;
        QTest::newRow("information")
            << int(TNotifier::TIcon::Information) << u"dialog-information"_s;
        QTest::newRow("warning") << int(TNotifier::TIcon::Warning) << u"dialog-warning"_s;
        QTest::newRow("critical") << int(TNotifier::TIcon::Critical) << u"dialog-error"_s;
    }
    void notifyArguments() {
        QFETCH(int, icon);
        QFETCH(QString, iconName);
        StartService();
        TNotifier notifier(u"Zerafin"_s, *connection_);
        notifier.SetAppIcon(u"test-icon"_s);
        QVERIFY(notifier.ServiceAvailable());
        // The body holds line breaks, non-Latin text and markup characters. The service advertises
        // no body-markup here, so all of it must arrive unchanged.
        QVERIFY(notifier.Show(u"NaCl"_s, u"58.4425\n\n点击此处获得详细结果... <&>"_s,
                              static_cast<TNotifier::TIcon>(icon), 5000));
        const QJsonObject n = WaitNotify(1);
        QCOMPARE(n["app_name"].toString(), u"Zerafin"_s);
        QCOMPARE(n["replaces_id"].toInt(), 0);
        QCOMPARE(n["app_icon"].toString(), iconName);
        QCOMPARE(n["summary"].toString(), u"NaCl"_s);
        // The service reads no markup: the text goes as it is.
        QCOMPARE(n["body"].toString(), u"58.4425\n\n点击此处获得详细结果... <&>"_s);
        // One action, "default", labelled with the program's name.
        QCOMPARE(n["actions"].toArray().toVariantList(),
                 QVariantList({u"default"_s, u"Zerafin"_s}));
        QCOMPARE(n["hints"].toObject()["desktop-entry"].toString(), u"notifier-test"_s);
        QCOMPARE(n["expire_timeout"].toInt(), 5000);
    }

    void clickOnOwnNotification() {
        StartService();
        TNotifier notifier(u"Zerafin"_s, *connection_);
        QSignalSpy clicked(&notifier, &TNotifier::Clicked);
        notifier.Show(u"CuSO4"_s, u"159.6086"_s, TNotifier::TIcon::Information, 5000);
        const int id = WaitNotify(1)["id"].toInt();
        // The fake service emits its action signal for this id and action. The notifier should
        // report the title and text of the balloon it showed under that id.
        Command({{"do", "invoke"}, {"id", id}, {"action", "default"}});
        QTRY_COMPARE(clicked.count(), 1);
        QCOMPARE(clicked[0][0].toString(), u"CuSO4"_s);
        QCOMPARE(clicked[0][1].toString(), u"159.6086"_s);
    }

    // Other programs' notifications share the bus and the service's signals.
    void clicksNotOursAreIgnored_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("another program's notification") << u"other id"_s;
        QTest::newRow("another action of ours") << u"other action"_s;
        QTest::newRow("a signal forged by another program") << u"forged"_s;
        QTest::newRow("our notification after it closed") << u"closed"_s;
    }
    void clicksNotOursAreIgnored() {
        QFETCH(QString, how);
        StartService();
        TNotifier notifier(u"Zerafin"_s, *connection_);
        QSignalSpy clicked(&notifier, &TNotifier::Clicked);
        notifier.Show(u"H2O"_s, u"18.0153"_s, TNotifier::TIcon::Information, 5000);
        const int id = WaitNotify(1)["id"].toInt();
        // "other id" is an id the service never handed out. "other action" is a non-default action
        // on our id. "forged" has the fake service emit the signal from somewhere other than the
        // service's own connection. "closed" invokes the id after the service has closed it.
        if (how == u"other id")
            Command({{"do", "invoke"}, {"id", id + 100}, {"action", "default"}});
        else if (how == u"other action")
            Command({{"do", "invoke"}, {"id", id}, {"action", "settings"}});
        else if (how == u"forged")
            Command({{"do", "forge"}, {"id", id}, {"action", "default"}});
        else {
            Command({{"do", "close"}, {"id", id}, {"reason", 2}});
            QTest::qWait(100);
            Command({{"do", "invoke"}, {"id", id}, {"action", "default"}});
        }
        // A wrong Clicked signal would have arrived within 300 ms, so a count of 0 here shows the
        // signal was ignored.
        QTest::qWait(300);
        QCOMPARE(clicked.count(), 0);

        if (how == u"closed") {
            // A closed notification is nothing to replace.
            notifier.Show(u"O2"_s, u"31.9988"_s, TNotifier::TIcon::Information, 5000);
            QCOMPARE(WaitNotify(2)["replaces_id"].toInt(), 0);
        } else {
            // The notifier hears the service all the same.
            Command({{"do", "invoke"}, {"id", id}, {"action", "default"}});
            QTRY_COMPARE(clicked.count(), 1);
        }
    }

    // One balloon at a time, as at a tray icon: the next replaces the last, and a click
    // gives the one shown.
    void nextBalloonReplacesTheLast() {
        StartService();
        TNotifier notifier(u"Zerafin"_s, *connection_);
        QSignalSpy clicked(&notifier, &TNotifier::Clicked);
        notifier.Show(u"NaCl"_s, u"58.4425"_s, TNotifier::TIcon::Information, 5000);
        const int id = WaitNotify(1)["id"].toInt();
        notifier.Show(u"KCl"_s, u"74.5513"_s, TNotifier::TIcon::Information, 5000);
        const QJsonObject second = WaitNotify(2);
        // The second balloon replaces the first, and the service keeps the same id. A click on
        // that id must then report the second balloon's title.
        QCOMPARE(second["replaces_id"].toInt(), id);
        QCOMPARE(second["id"].toInt(), id);
        Command({{"do", "invoke"}, {"id", id}, {"action", "default"}});
        QTRY_COMPARE(clicked.count(), 1);
        QCOMPARE(clicked[0][0].toString(), u"KCl"_s);
    }

    // Balloons faster than the service answers: the newest is shown, none waits behind it.
    void aBurstShowsTheNewest() {
        StartService();
        TNotifier notifier(u"Zerafin"_s, *connection_);
        for (const QString& title : {u"A"_s, u"B"_s, u"C"_s})
            notifier.Show(title, u"text"_s, TNotifier::TIcon::Information, 5000);
        // Waits until C has arrived, then gives any notification still queued 300 ms to show up.
        QTRY_VERIFY(!Notifications().isEmpty() &&
                    Notifications().last()["summary"].toString() == u"C"_s);
        QTest::qWait(300);
        QStringList summaries;
        for (const QJsonObject& n : Notifications()) summaries << n["summary"].toString();
        QCOMPARE(summaries.last(), u"C"_s);
        // A balloon is dropped when a newer one comes before the service answers. Whether A was
        // sent depends on timing, so only B is ruled out.
        QVERIFY2(!summaries.contains(u"B"_s), qPrintable(summaries.join(u',')));
    }

    // A service that reads the text as markup gets it escaped; the title is never markup.
    void markupIsEscapedForServicesThatReadIt() {
        // Advertising body-markup makes the notifier escape the body. The summary goes out raw.
        StartService({u"actions"_s, u"body"_s, u"body-markup"_s});
        TNotifier notifier(u"Zerafin"_s, *connection_);
        notifier.Show(u"a<b>"_s, u"x < y & <b>z</b>"_s, TNotifier::TIcon::None, 2000);
        const QJsonObject n = WaitNotify(1);
        QCOMPARE(n["summary"].toString(), u"a<b>"_s);
        QCOMPARE(n["body"].toString(), u"x &lt; y &amp; &lt;b&gt;z&lt;/b&gt;"_s);
    }

    // Without a service and without a tray icon there is nowhere to show a balloon: the caller
    // is told, and nothing is sent.
    void serviceGone() {
        StartService();
        TNotifier notifier(u"Zerafin"_s, *connection_);
        QVERIFY(notifier.Show(u"A"_s, u"a"_s, TNotifier::TIcon::None, 2000));
        WaitNotify(1);
        // The service gives up its bus name but keeps running. The notifier has to notice the
        // name's owner going away.
        Command({{"do", "release"}});
        QTRY_VERIFY(!notifier.ServiceAvailable());
        QVERIFY(!notifier.Show(u"B"_s, u"b"_s, TNotifier::TIcon::None, 2000));
        QTest::qWait(200);
        QCOMPARE(Notifications().size(), 1);
    }

    // A new service knows none of the old ids: a click on its notification 1 is not ours, and
    // the next balloon replaces nothing.
    void serviceReplaced() {
        StartService();
        TNotifier notifier(u"Zerafin"_s, *connection_);
        QSignalSpy clicked(&notifier, &TNotifier::Clicked);
        notifier.Show(u"A"_s, u"a"_s, TNotifier::TIcon::None, 2000);
        const int id = WaitNotify(1)["id"].toInt();
        Command({{"do", "release"}});
        // The old process is ended and its events are discarded, so WaitNotify(1) below counts
        // only what the new service receives.
        End(service_);
        events_.clear();
        StartService();
        QTest::qWait(200); // the owner change reaches the notifier
        Command({{"do", "invoke"}, {"id", id}, {"action", "default"}});
        QTest::qWait(300);
        QCOMPARE(clicked.count(), 0);
        notifier.Show(u"B"_s, u"b"_s, TNotifier::TIcon::None, 2000);
        QCOMPARE(WaitNotify(1)["replaces_id"].toInt(), 0);
    }

    // A service the bus starts on demand counts as there; when starting it fails, the balloon
    // is lost quietly and the next one goes to the service that has come meanwhile.
    void aServiceStartedOnDemand() {
        // This test needs a bus with an extra service folder, so the one init started is stopped
        // first.
        StopBus();
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QDir(folder.path()).mkdir(u"services"_s));
        QFile service(folder.filePath(u"services/org.freedesktop.Notifications.service"_s));
        QVERIFY(service.open(QIODevice::WriteOnly));
        // Activation runs /bin/false, so every start on demand fails.
        service.write("[D-BUS Service]\nName=org.freedesktop.Notifications\nExec=/bin/false\n");
        service.close();
        QFile base(QStringLiteral(DESKTOP_SESSION_BUS_CONFIG));
        QVERIFY(base.open(QIODevice::ReadOnly));
        QByteArray config = base.readAll();
        // Adds the folder to the same configuration the other tests use, just before its closing
        // tag.
        config.replace("</busconfig>", "<servicedir>" + folder.filePath(u"services"_s).toUtf8() +
                                           "</servicedir>\n</busconfig>");
        QFile written(folder.filePath(u"bus.conf"_s));
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.write(config);
        written.close();
        StartBus(written.fileName());

        TNotifier notifier(u"Zerafin"_s, *connection_);
        // A name the bus can start on demand already counts as available, before any process owns
        // it.
        QVERIFY(notifier.ServiceAvailable());
        QVERIFY(notifier.Show(u"A"_s, u"a"_s, TNotifier::TIcon::None, 2000));
        QTest::qWait(500); // the start fails
        StartService();
        QVERIFY(notifier.Show(u"B"_s, u"b"_s, TNotifier::TIcon::None, 2000));
        QCOMPARE(WaitNotify(1)["summary"].toString(), u"B"_s);
    }

    void noBusAtAll() {
        // A bus at a path that does not exist. The connection exists but never connects.
        const QDBusConnection none =
            QDBusConnection::connectToBus(u"unix:path=/nonexistent/notifier-test"_s, u"none"_s);
        {
            TNotifier notifier(u"Zerafin"_s, none);
            QVERIFY(!notifier.ServiceAvailable());
            QVERIFY(!notifier.Show(u"A"_s, u"a"_s, TNotifier::TIcon::None, 2000));
        }
        // Disconnected only after the inner scope has destroyed the notifier that used the
        // connection.
        QDBusConnection::disconnectFromBus(u"none"_s);
    }

private:
    // A bus whose configuration file is `config`.
    void StartBus(const QString& config) {
        // --print-address=1 writes the bus address on stdout, which is read below as the first
        // line.
        bus_ = Child(daemon_, {u"--config-file="_s + config, u"--nofork"_s, u"--nopidfile"_s,
                               u"--print-address=1"_s});
        bus_->start();
        QVERIFY(bus_->waitForStarted());
        // Waits until a whole line is there, or until 10 s pass with no output at all.
        while (!bus_->canReadLine() && bus_->waitForReadyRead(10000)) {
        }
        address_ = QString::fromUtf8(bus_->readLine()).trimmed();
        QVERIFY(!address_.isEmpty());
        connection_ =
            std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address_, BusName));
        QVERIFY(connection_->isConnected());
    }

    void StopBus() {
        End(service_);
        connection_.reset();
        QDBusConnection::disconnectFromBus(BusName);
        End(bus_);
        events_.clear();
    }

    void StartService(const QStringList& capabilities = {u"actions"_s, u"body"_s}) {
        service_ = Child(python_, {QStringLiteral(DESKTOP_FAKE_NOTIFICATIONS), u"--address"_s,
                                   address_, u"--capabilities"_s, capabilities.join(u',')});
        // The service's stderr goes to the test's log, while its stdout carries only JSON events.
        service_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        service_->start();
        QVERIFY(service_->waitForStarted());
        // The service reports ready once it owns its name. Any notifier made before then would
        // find no service.
        QVERIFY(WaitEvent([](const QJsonObject& e) { return e["event"] == u"ready"_s; }));
    }

    // One JSON object per line. A partial line stays buffered until it is complete.
    void ReadEvents() {
        if (!service_) return;
        while (service_->canReadLine())
            events_ << QJsonDocument::fromJson(service_->readLine()).object();
    }

    // Each event is tested once: seen starts at 0 on every call and grows with the list.
    // processEvents lets the notifier handle D-Bus replies and signals while the test waits, and
    // the 20 ms wait keeps the loop from spinning.
    template <typename Predicate> bool WaitEvent(Predicate predicate, int msecs = 10000) {
        QElapsedTimer clock;
        clock.start();
        int seen = 0;
        while (clock.elapsed() < msecs) {
            ReadEvents();
            for (; seen < events_.size(); ++seen)
                if (predicate(events_[seen])) return true;
            QCoreApplication::processEvents();
            service_->waitForReadyRead(20);
        }
        return false;
    }

    // Filters the whole event list on every call, so earlier notifications keep their 1-based
    // position for WaitNotify.
    QList<QJsonObject> Notifications() {
        ReadEvents();
        QList<QJsonObject> out;
        for (const QJsonObject& e : events_)
            if (e["event"] == u"notify"_s) out << e;
        return out;
    }

    // The n-th notification (1-based) the service received.
    QJsonObject WaitNotify(int n) {
        // After 10 s with too few notifications, value gives an empty object. Its fields then read
        // as 0 or empty, and the test's comparisons fail.
        WaitEvent([this, n](const QJsonObject&) { return Notifications().size() >= n; });
        return Notifications().value(n - 1);
    }

    // Sends one JSON command line, then waits for the matching "done" event.
    void Command(const QJsonObject& command) {
        service_->write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
        const QString what = command["do"].toString();
        QVERIFY(WaitEvent(
            [&what](const QJsonObject& e) { return e["event"] == u"done"_s && e["do"] == what; }));
        // WaitEvent scans from the first event each time. Without removing the "done" events, the
        // next Command with the same "do" would match the old acknowledgement at once.
        events_.erase(std::remove_if(events_.begin(), events_.end(),
                                     [](const QJsonObject& e) { return e["event"] == u"done"_s; }),
                      events_.end());
    }

    QString daemon_;
    QString python_;
    QString address_;
    std::unique_ptr<QProcess> bus_;
    std::unique_ptr<QProcess> service_;
    std::unique_ptr<QDBusConnection> connection_;
    // Every event since the service started, in order. StopBus clears it, and serviceReplaced
    // clears it by hand.
    QList<QJsonObject> events_;
};

DESKTOP_OFFSCREEN_TEST_MAIN(NotifierTest)
#include "tst_notifier.moc"
