// How Zerafin opens its other windows from a menu or the tray.
#pragma once

class QDialog;
class QWidget;

// Shows the dialog modally after giving it the stay-on-top state of the main window, so it
// never hides behind a window that stays on top; returns the dialog's result.
int ShowModalLikeMain(QDialog& dialog, const QWidget& mainWindow);

// Gives a window the stay-on-top state of the main window (re-shown when it was visible,
// since changing the flags hides it).
void CopyStayOnTop(QWidget& window, const QWidget& mainWindow);
