/*
 * Sends balloons to the desktop's notification service, or lets the tray icon show them when no
 * such service is on the bus. Show puts a balloon into the single waiting_ slot, and Pump sends it
 * with one Notify call at a time, first asking GetCapabilities while markup support is unknown.
 * Sent keeps the returned id in lastId_, so the next Notify replaces that notification, and keeps
 * the balloon in shown_, bounded by shownOrder_. ActionInvoked and NotificationClosed look ids up
 * in shown_, and a change of the service's owner forgets every id and the markup answer.
 */
#include "Notifier.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QVariantMap>

#include <algorithm>

const QString TNotifier::Service = QStringLiteral("org.freedesktop.Notifications");

namespace {

const QString ObjectPath = QStringLiteral("/org/freedesktop/Notifications");
// The key of the one action sent with each balloon; ActionInvoked counts only this key.
const QString DefaultAction = QStringLiteral("default");
// Closed notifications are forgotten when the service says so; this bounds the memory of a
// service that never does.
constexpr std::size_t MaxRemembered = 32;

QString IconName(TNotifier::TIcon icon, const QString& appIcon) {
    switch (icon) {
    case TNotifier::TIcon::Information:
        return QStringLiteral("dialog-information");
    case TNotifier::TIcon::Warning:
        return QStringLiteral("dialog-warning");
    case TNotifier::TIcon::Critical:
        return QStringLiteral("dialog-error");
    case TNotifier::TIcon::None:
        break;
    }
    // With no icon kind, the application's icon set by SetAppIcon goes in, which may be empty.
    return appIcon;
}

QSystemTrayIcon::MessageIcon TrayIcon(TNotifier::TIcon icon) {
    switch (icon) {
    case TNotifier::TIcon::Information:
        return QSystemTrayIcon::Information;
    case TNotifier::TIcon::Warning:
        return QSystemTrayIcon::Warning;
    case TNotifier::TIcon::Critical:
        return QSystemTrayIcon::Critical;
    case TNotifier::TIcon::None:
        break;
    }
    return QSystemTrayIcon::NoIcon;
}

QDBusMessage ServiceCall(const QString& method) {
    // The service's name is also its object's interface name.
    return QDBusMessage::createMethodCall(TNotifier::Service, ObjectPath, TNotifier::Service,
                                          method);
}

} // namespace

TNotifier::TNotifier(const QString& appName, QObject* parent)
    : TNotifier(appName, QDBusConnection::sessionBus(), parent) {}

TNotifier::TNotifier(const QString& appName, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), appName_(appName), bus_(bus) {
    // Connecting here means the service's signals are caught before the first Show.
    Connect();
}

TNotifier::~TNotifier() = default;

void TNotifier::Connect() {
    // Without a bus there are no signals and no watcher; ServiceAvailable is then false and Show
    // uses the tray icon.
    if (!bus_.isConnected()) return;
    // Only the service's own signals arrive: the bus matches the sender to the name's owner.
    bus_.connect(Service, ObjectPath, Service, QStringLiteral("ActionInvoked"), this,
                 SLOT(ActionInvoked(quint32, QString)));
    bus_.connect(Service, ObjectPath, Service, QStringLiteral("NotificationClosed"), this,
                 SLOT(NotificationClosed(quint32, quint32)));
    auto* watcher =
        new QDBusServiceWatcher(Service, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &TNotifier::ServiceOwnerChanged);
}

void TNotifier::SetTrayIcon(QSystemTrayIcon* icon) {
    // The old icon's clicks must no longer reach TrayMessageClicked.
    if (trayIcon_) disconnect(trayIcon_, nullptr, this, nullptr);
    trayIcon_ = icon;
    if (icon) connect(icon, &QSystemTrayIcon::messageClicked, this, &TNotifier::TrayMessageClicked);
}

bool TNotifier::ServiceAvailable() const {
    if (!bus_.isConnected() || !bus_.interface()) return false;
    QDBusConnectionInterface* bus = bus_.interface();
    if (bus->isServiceRegistered(Service)) return true;
    // A service the bus starts on demand counts; a failed query counts as none.
    const QDBusReply<QStringList> activatable = bus->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(Service);
}

bool TNotifier::Show(const TBalloon& balloon) {
    if (!ServiceAvailable()) {
        if (!trayIcon_ || !trayIcon_->isVisible() || !QSystemTrayIcon::isSystemTrayAvailable())
            return false;
        ShowOnTray(balloon);
        return true;
    }
    // A balloon on the tray from before stops counting as ours once a new one goes to the service.
    onTray_.reset();
    waiting_ = balloon; // a balloon still waiting is replaced, as a shown one would be
    Pump();
    return true;
}

void TNotifier::Pump() {
    // One call at a time: balloons that arrive meanwhile overwrite waiting_, so after three quick
    // Shows only the first and the third are sent.
    if (sending_ || askingCapabilities_ || !waiting_) return;
    if (!bodyMarkup_.has_value()) {
        // The balloon stays in waiting_; the reply calls Pump again.
        RequestCapabilities();
        return;
    }
    const TBalloon balloon = *waiting_;
    waiting_.reset();
    Send(balloon);
}

// Whether the service reads the text as markup decides whether it must be escaped.
void TNotifier::RequestCapabilities() {
    askingCapabilities_ = true;
    auto* call = new QDBusPendingCallWatcher(
        bus_.asyncCall(ServiceCall(QStringLiteral("GetCapabilities"))), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<QStringList> reply = *w;
        w->deleteLater();
        askingCapabilities_ = false;
        // A failed call counts as no markup, and the answer holds until the service's owner
        // changes.
        bodyMarkup_ = !reply.isError() && reply.value().contains(QStringLiteral("body-markup"));
        Pump();
    });
}

void TNotifier::Send(const TBalloon& balloon) {
    QDBusMessage call = ServiceCall(QStringLiteral("Notify"));
    QVariantMap hints;
    if (!QGuiApplication::desktopFileName().isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName());
    // Escaped only where markup is read, so that '<' and '&' show as typed.
    const QString body = bodyMarkup_.value_or(false) ? balloon.Text.toHtmlEscaped() : balloon.Text;
    // Notify's arguments in order: application name, the id to replace (0 for a new one), icon,
    // summary, body, action key and label pairs, hints, timeout in milliseconds.
    call << appName_ << lastId_ << IconName(balloon.Icon, appIcon_) << balloon.Title << body
         << QStringList{DefaultAction, appName_} << hints << static_cast<qint32>(balloon.Msecs);
    // Holds Pump back until Sent runs.
    sending_ = true;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, balloon](QDBusPendingCallWatcher* w) { Sent(w, balloon); });
}

void TNotifier::Sent(QDBusPendingCallWatcher* call, const TBalloon& balloon) {
    const QDBusPendingReply<quint32> reply = *call;
    call->deleteLater();
    sending_ = false;
    if (reply.isError()) {
        // The service went away or refused: the tray icon, if any, still shows the balloon.
        if (trayIcon_ && trayIcon_->isVisible()) ShowOnTray(balloon);
    } else {
        const quint32 id = reply.value();
        lastId_ = id;
        // A replacement may return the id it replaced, e.g. 7 again: shown_ then takes the new
        // balloon, but 7 keeps its place in shownOrder_ rather than appearing twice.
        if (!shown_.contains(id)) shownOrder_.push_back(id);
        shown_.insert(id, balloon);
        // With 33 ids remembered, the oldest is dropped.
        while (shownOrder_.size() > MaxRemembered) {
            shown_.remove(shownOrder_.front());
            shownOrder_.pop_front();
        }
    }
    // Sends whatever balloon waited while this call was out.
    Pump();
}

void TNotifier::ShowOnTray(const TBalloon& balloon) {
    onTray_ = balloon;
    trayIcon_->showMessage(balloon.Title, balloon.Text, TrayIcon(balloon.Icon), balloon.Msecs);
}

void TNotifier::TrayMessageClicked() {
    if (!onTray_) return; // not a balloon of ours
    const TBalloon balloon = *onTray_;
    // Reset so that a later click on some other program's balloon is not taken for this one.
    onTray_.reset();
    emit Clicked(balloon.Title, balloon.Text);
}

void TNotifier::ActionInvoked(quint32 id, const QString& action) {
    if (action != DefaultAction) return;
    const auto it = shown_.constFind(id);
    if (it == shown_.constEnd()) return; // another program's notification
    const TBalloon balloon = *it;
    emit Clicked(balloon.Title, balloon.Text);
}

void TNotifier::NotificationClosed(quint32 id, quint32) {
    Forget(id);
}

void TNotifier::Forget(quint32 id) {
    // Ids not in shown_ belong to other programs and change nothing.
    if (shown_.remove(id) == 0) return;
    shownOrder_.erase(std::remove(shownOrder_.begin(), shownOrder_.end(), id), shownOrder_.end());
    // A closed notification cannot be replaced: 0 asks the service for a new one.
    if (id == lastId_) lastId_ = 0;
}

// Another service (or none) now: it knows none of the ids, and may read markup differently.
void TNotifier::ServiceOwnerChanged() {
    // The next Pump asks for the capabilities again.
    bodyMarkup_.reset();
    lastId_ = 0;
    shown_.clear();
    shownOrder_.clear();
}
