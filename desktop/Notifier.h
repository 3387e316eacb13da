// Balloons at the tray icon, and the user's click on them. On Linux, Qt's own balloon click
// (messageClicked) fires only for critical messages and for other programs' notifications too,
// so balloons go to the desktop's notification service (org.freedesktop.Notifications) with a
// "default" action, and only clicks on this notifier's own notifications count. Without a
// notification service the tray icon shows the balloon itself (QSystemTrayIcon::showMessage)
// and its messageClicked counts.
//
// Each balloon replaces the one before, as at a Windows tray icon. Calls to the service never
// wait: a notification service that hangs cannot freeze the window.
#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

class QDBusPendingCallWatcher;
class QSystemTrayIcon;

class TNotifier : public QObject {
    Q_OBJECT
public:
    enum class TIcon { None, Information, Warning, Critical };

    struct TBalloon {
        QString Title;
        QString Text;
        TIcon Icon = TIcon::None;
        int Msecs = 5000;
    };

    static const QString Service; // "org.freedesktop.Notifications"

    // appName: the sender the service shows. Uses the session bus.
    explicit TNotifier(const QString& appName, QObject* parent = nullptr);
    // The same on a given bus (tests use a private one).
    TNotifier(const QString& appName, const QDBusConnection& bus, QObject* parent = nullptr);
    ~TNotifier() override;

    // The icon whose own balloon serves when no notification service is there (may be null).
    void SetTrayIcon(QSystemTrayIcon* icon);
    // The icon the service shows with a balloon of TIcon::None: an icon name or a file path.
    void SetAppIcon(const QString& icon) { appIcon_ = icon; }

    // True when the balloon went to the service or to a visible tray icon; false when there is
    // neither (the caller may show the text some other way).
    bool Show(const TBalloon& balloon);
    bool Show(const QString& title, const QString& text, TIcon icon, int msecs) {
        return Show(TBalloon{title, text, icon, msecs});
    }

    // A notification service is on the bus (running, or started on demand by the bus).
    bool ServiceAvailable() const;

signals:
    // The user clicked one of this notifier's balloons: the one that was clicked.
    void Clicked(const QString& title, const QString& text);

private:
    void Connect();
    void Pump();
    void RequestCapabilities();
    void Send(const TBalloon& balloon);
    void Sent(QDBusPendingCallWatcher* call, const TBalloon& balloon);
    void ShowOnTray(const TBalloon& balloon);
    void Forget(quint32 id);
    void TrayMessageClicked();
    void ServiceOwnerChanged();

private slots:
    void ActionInvoked(quint32 id, const QString& action);
    void NotificationClosed(quint32 id, quint32 reason);

private:
    QString appName_;
    QString appIcon_;
    QDBusConnection bus_;
    QPointer<QSystemTrayIcon> trayIcon_;

    std::optional<TBalloon> waiting_; // the newest balloon not yet sent
    bool sending_ = false;            // a Notify call is on its way
    bool askingCapabilities_ = false;
    std::optional<bool> bodyMarkup_; // unknown until the service has said
    quint32 lastId_ = 0;             // the shown notification a new one replaces
    QHash<quint32, TBalloon> shown_; // this notifier's notifications still open
    std::deque<quint32> shownOrder_; // oldest first, to bound shown_
    std::optional<TBalloon> onTray_; // the balloon the tray icon shows itself
};
