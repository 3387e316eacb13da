#include "BalloonSender.h"

#include "Notifier.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

namespace {

// Clicks come for balloons still on screen; older ones are long gone.
constexpr std::size_t KeptBalloons = 32;

} // namespace

QString ShownBalloonTitle(const QString& title) {
    const int limit = TNotifierBalloonSender::ShownTitleLength;
    if (title.size() <= limit) return title;
    return title.left(limit - 1) + QChar(0x2026);
}

TNotifierBalloonSender::TNotifierBalloonSender(QSystemTrayIcon& icon, TNotifier* notifier,
                                               QObject* parent)
    : TBalloonSender(parent), icon_(icon),
      notifier_(notifier ? notifier : new TNotifier(QStringLiteral("Zerafin"))) {
    notifier_->setParent(this);
    notifier_->SetTrayIcon(&icon_);
    connect(notifier_, &TNotifier::Clicked, this, &TNotifierBalloonSender::NotifierClicked);
}

TNotifierBalloonSender::~TNotifierBalloonSender() = default;

quint32 TNotifierBalloonSender::Show(const QString& title, const QString& text, int msecs) {
    title_ = title;
    text_ = text;
    text_.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    msecs_ = msecs;
    ++lastId_;
    if (notifier_->ServiceAvailable()) {
        // The service needs no tray and places the notification itself.
        waiting_ = false;
        Send(lastId_, title_);
    } else if (!waiting_) {
        ShowWhenPlaced(PlacementPolls);
    }
    return lastId_;
}

void TNotifierBalloonSender::ShowWhenPlaced(int pollsLeft) {
    // Until the tray has embedded the icon, its place is unknown and Qt would put the balloon
    // in the screen's corner.
    const QRect place = icon_.geometry();
    const bool placed = place.isValid() && place.topLeft() != QPoint(0, 0);
    if (placed || pollsLeft <= 0 || !QSystemTrayIcon::isSystemTrayAvailable()) {
        waiting_ = false;
        Send(lastId_, ShownBalloonTitle(title_));
        NameTrayBalloon();
        return;
    }
    waiting_ = true;
    // A balloon sent to a notification service meanwhile ends the wait.
    QTimer::singleShot(PlacementPollMsecs, this, [this, pollsLeft] {
        if (waiting_) ShowWhenPlaced(pollsLeft - 1);
    });
}

void TNotifierBalloonSender::Send(quint32 id, const QString& title) {
    if (!notifier_->Show(title, text_, TNotifier::TIcon::Information, msecs_)) return;
    sent_.push_back({id, title, text_});
    while (sent_.size() > KeptBalloons) sent_.pop_front();
}

void TNotifierBalloonSender::NameTrayBalloon() const {
    // Qt's balloon window has no name of its own: give it its content, so that screen readers
    // and window tools can tell what it says.
    const QString name = ShownBalloonTitle(title_) + QStringLiteral(": ") + text_.simplified();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->inherits("QBalloonTip") && window->isVisible()) {
            window->setWindowTitle(name);
            window->setAccessibleName(name);
        }
    }
}

void TNotifierBalloonSender::NotifierClicked(const QString& title, const QString& text) {
    // The notifier tells the balloon by its content; the newest one with it is the one clicked.
    for (auto it = sent_.rbegin(); it != sent_.rend(); ++it) {
        if (it->title == title && it->text == text) {
            emit Clicked(it->id);
            return;
        }
    }
}
