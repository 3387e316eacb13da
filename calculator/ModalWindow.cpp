/*
 * Gives a window the main window's stay-on-top flag before it is used; ShowModalLikeMain does that
 * for a dialog and then runs it modally, returning its exec() result.
 */
#include "ModalWindow.h"

#include <QDialog>

void CopyStayOnTop(QWidget& window, const QWidget& mainWindow) {
    const bool onTop = mainWindow.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    // Flags that already match return early, so a visible window is not hidden and re-shown for
    // nothing.
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
    const bool visible = window.isVisible();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible) window.show();
}

int ShowModalLikeMain(QDialog& dialog, const QWidget& mainWindow) {
    CopyStayOnTop(dialog, mainWindow);
    return dialog.exec();
}
