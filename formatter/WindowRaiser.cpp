/*
 * Raises the window, then asks for it to be activated.
 */
#include "WindowRaiser.h"

#include <QWidget>

void TWindowRaiser::BringToFront(QWidget* window) {
    window->raise();
    window->activateWindow();
}
