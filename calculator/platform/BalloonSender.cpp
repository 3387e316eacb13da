#include "BalloonSender.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

QString ShownBalloonTitle(const QString& title) {
    const int limit = TTrayBalloonSender::ShownTitleLength;
    if (title.size() <= limit) return title;
    return title.left(limit - 1) + QChar(0x2026);
}

TTrayBalloonSender::TTrayBalloonSender(QSystemTrayIcon& icon, QObject* parent)
    : TBalloonSender(parent), icon_(icon) {
    connect(&icon_, &QSystemTrayIcon::messageClicked, this, [this] {
        if (shownId_ != 0) emit Clicked(shownId_);
    });
}

quint32 TTrayBalloonSender::Show(const QString& title, const QString& text, int msecs) {
    title_ = ShownBalloonTitle(title);
    text_ = text;
    text_.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    msecs_ = msecs;
    ++lastId_;
    if (!waiting_) ShowWhenPlaced(PlacementPolls);
    return lastId_;
}

void TTrayBalloonSender::ShowWhenPlaced(int pollsLeft) {
    // Until the tray has embedded the icon, its place is unknown and Qt would put the balloon
    // in the screen's corner.
    const QRect place = icon_.geometry();
    const bool placed = place.isValid() && place.topLeft() != QPoint(0, 0);
    if (placed || pollsLeft <= 0 || !icon_.isSystemTrayAvailable()) {
        waiting_ = false;
        ShowNow();
        return;
    }
    waiting_ = true;
    QTimer::singleShot(PlacementPollMsecs, this,
                       [this, pollsLeft] { ShowWhenPlaced(pollsLeft - 1); });
}

void TTrayBalloonSender::ShowNow() {
    icon_.showMessage(title_, text_, QSystemTrayIcon::Information, msecs_);
    shownId_ = lastId_;
    // Qt's balloon window has no name of its own: give it its content, so that screen readers
    // and window tools can tell what it says.
    const QString name = title_ + QStringLiteral(": ") + text_.simplified();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->inherits("QBalloonTip") && window->isVisible()) {
            window->setWindowTitle(name);
            window->setAccessibleName(name);
        }
    }
}
