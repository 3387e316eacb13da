#include "Balloons.h"

#include "TrayProbe.h"

#include <QSystemTrayIcon>
#include <QToolTip>
#include <QWidget>

TrayBalloons::TrayBalloons(QSystemTrayIcon* icon, const TrayProbe* tray, QWidget* window)
    : icon_(icon), tray_(tray), window_(window) {}

void TrayBalloons::show(const QString& title, const QString& text, int msecs) {
    if (tray_->available() && icon_->isVisible()) {
        icon_->showMessage(title, text, QSystemTrayIcon::NoIcon, msecs);
    } else if (window_->isVisible() && !window_->isMinimized()) {
        const QPoint at = window_->mapToGlobal(QPoint(window_->width() / 2, window_->height() / 2));
        QToolTip::showText(at, title + u'\n' + text, window_, QRect(), msecs);
    }
}
