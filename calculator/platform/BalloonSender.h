// Balloons at the tray icon: a title, a text, a time; a click reports which balloon it was.
#pragma once

#include <QObject>
#include <QString>

#include <deque>

class QSystemTrayIcon;
class TNotifier;

class TBalloonSender : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Shows a balloon and gives its id (never 0), by which Clicked reports a click on it.
    virtual quint32 Show(const QString& title, const QString& text, int msecs) = 0;

signals:
    void Clicked(quint32 id);
};

// Balloons through the desktop library's notifier. With a notification service on the session
// bus they go there, which needs no tray (GNOME without the AppIndicator extension still shows
// them), and only clicks on our own notifications count. Without a service Qt draws its own
// balloon next to the tray icon; a balloon asked for before the tray has placed the icon waits
// for it (a little while at most), since it points at the icon. With neither nothing shows.
class TNotifierBalloonSender : public TBalloonSender {
    Q_OBJECT
public:
    // The longest title Qt's own balloon shows; the whole title is kept for the click.
    static constexpr int ShownTitleLength = 63;
    static constexpr int PlacementPollMsecs = 100;
    static constexpr int PlacementPolls = 30;

    // notifier: the one to send through (tests give one on a private bus); null makes one on
    // the session bus. It is owned by this sender.
    explicit TNotifierBalloonSender(QSystemTrayIcon& icon, TNotifier* notifier = nullptr,
                                    QObject* parent = nullptr);
    ~TNotifierBalloonSender() override;
    quint32 Show(const QString& title, const QString& text, int msecs) override;

private:
    struct TSent {
        quint32 id;
        QString title, text; // as handed to the notifier
    };
    void ShowWhenPlaced(int pollsLeft);
    void Send(quint32 id, const QString& title);
    void NameTrayBalloon() const;
    void NotifierClicked(const QString& title, const QString& text);

    QSystemTrayIcon& icon_;
    TNotifier* notifier_;
    quint32 lastId_ = 0;
    bool waiting_ = false;
    QString title_, text_;
    int msecs_ = 0;
    std::deque<TSent> sent_; // newest last, bounded
};

// The title as Qt's balloon shows it: at most ShownTitleLength characters, cut with an ellipsis.
QString ShownBalloonTitle(const QString& title);
