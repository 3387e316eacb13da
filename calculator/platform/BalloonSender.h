// Balloons at the tray icon: a title, a text, a time; a click reports which balloon it was.
#pragma once

#include <QObject>
#include <QString>

class QSystemTrayIcon;

class TBalloonSender : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Shows a balloon and gives its id (never 0), by which Clicked reports a click on it.
    virtual quint32 Show(const QString& title, const QString& text, int msecs) = 0;

signals:
    void Clicked(quint32 id);
};

// Qt's own balloon at the icon (drawn by Qt next to an XEmbed tray). Only the newest balloon is
// on screen, so a click is always on the one shown last. Without a tray nothing shows. A balloon
// asked for before the tray has placed the icon waits for it (a little while at most), since it
// points at the icon.
class TTrayBalloonSender : public TBalloonSender {
    Q_OBJECT
public:
    // The longest title shown; the whole title is kept for the click.
    static constexpr int ShownTitleLength = 63;

    explicit TTrayBalloonSender(QSystemTrayIcon& icon, QObject* parent = nullptr);
    quint32 Show(const QString& title, const QString& text, int msecs) override;

    static constexpr int PlacementPollMsecs = 100;
    static constexpr int PlacementPolls = 30;

private:
    void ShowWhenPlaced(int pollsLeft);
    void ShowNow();

    QSystemTrayIcon& icon_;
    quint32 lastId_ = 0;
    quint32 shownId_ = 0;
    bool waiting_ = false;
    QString title_, text_;
    int msecs_ = 0;
};

// The title as a balloon shows it: at most ShownTitleLength characters, cut with an ellipsis.
QString ShownBalloonTitle(const QString& title);
