/*
 * Centres a dialog on its parent window's screen, or on the primary screen when it has no parent,
 * within the screen's available area.
 */
#include "DialogPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

void CentreOnScreen(QWidget& window) {
    const QWidget* parent = window.parentWidget();
    QScreen* screen = parent ? parent->window()->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                           screen->availableGeometry()));
}
