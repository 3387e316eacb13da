#pragma once
// Brings a window to the front and gives it the keyboard focus. Window managers may refuse a
// background program focus; raising and asking for activation is what X11 allows.

class QWidget;

class TWindowRaiser {
public:
    static void BringToFront(QWidget* window);
};
