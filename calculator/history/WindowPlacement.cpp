/*
 * Centres a window on the screen of its visible parent, otherwise on the screen under the mouse,
 * otherwise on the primary screen, and does nothing when no screen exists.
 */
#include "WindowPlacement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CentreOnScreen(QWidget& window) {
    const QWidget* parent = window.parentWidget();
    QScreen* screen = parent && parent->isVisible() ? parent->screen()
                                                    : QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window.frameGeometry();
    // For example, a 720x480 frame on an area centred at (959, 519) ends up with its top-left at
    // (600, 280).
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}
