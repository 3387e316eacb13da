/*
 * A notice goes through TNotifier first. Only when that fails and the window is shown and not
 * minimized does it fall back to a tooltip at the window's centre; otherwise it is dropped.
 */
#include "Balloons.h"

#include <QToolTip>
#include <QWidget>

TTrayBalloons::TTrayBalloons(QSystemTrayIcon* icon, QWidget* window)
    : notifier_(QStringLiteral("Pelbar")), window_(window) {
    notifier_.SetTrayIcon(icon);
    notifier_.SetAppIcon(QStringLiteral("pelbar-allowed")); // as in pelbar.desktop
}

void TTrayBalloons::Show(const QString& title, const QString& text, int msecs) {
    if (notifier_.Show(title, text, TNotifier::TIcon::None, msecs)) return;
    if (window_->isVisible() && !window_->isMinimized()) {
        const QPoint at = window_->mapToGlobal(QPoint(window_->width() / 2, window_->height() / 2));
        QToolTip::showText(at, title + u'\n' + text, window_, QRect(), msecs);
    }
}
