#include "WindowRaiser.h"

#include <QWidget>

void WindowRaiser::bringToFront(QWidget* window) {
    window->raise();
    window->activateWindow();
}
