/*
 * Finds the program's dialogs among Qt's top-level widgets and closes them. NameOf gives each
 * TAppWindow its object name and class name, and Is matches a widget against either one. IsShowing
 * and IsAnyShowing scan the visible top-level widgets for a match. CloseAppWindows first unwinds
 * the stack of modal windows, then closes every visible widget that still matches a role, taking
 * the roles in AllWindows order.
 */
#include "AppWindows.h"

#include <QApplication>
#include <QWidget>

namespace {

struct TWindowName {
    const char* form;
    const char* klass;
};

// Gives the pair of names a widget of that role may carry; Is compares each one on its own, so
// either name alone is enough to match.
TWindowName NameOf(TAppWindow window) {
    switch (window) {
    case TAppWindow::SettingForm:
        return {"SettingForm", "TSettingForm"};
    case TAppWindow::frmSNEdit:
        return {"frmSNEdit", "TfrmSNEdit"};
    case TAppWindow::frmCustomAW:
        return {"frmCustomAW", "TfrmCustomAW"};
    case TAppWindow::frmHistory:
        return {"frmHistory", "TfrmHistory"};
    case TAppWindow::frmHistoryRTF:
        return {"frmHistoryRTF", "TfrmHistoryRTF"};
    case TAppWindow::AboutBox:
        return {"AboutBox", "TAboutBox"};
    case TAppWindow::frmBatch:
        return {"frmBatch", "TfrmBatch"};
    case TAppWindow::frmUnSatu:
        return {"frmUnSatu", "TfrmUnSatu"};
    }
    return {"", ""};
}

// A dialog made without setObjectName is still found by its meta-object class name, and a renamed
// class is still found by its object name.
bool Is(const QWidget& widget, TAppWindow window) {
    const TWindowName name = NameOf(window);
    return widget.objectName() == QLatin1String(name.form) ||
           qstrcmp(widget.metaObject()->className(), name.klass) == 0;
}

// The order CloseAppWindows closes the roles in; each enumerator appears once.
constexpr TAppWindow AllWindows[] = {
    TAppWindow::frmSNEdit,  TAppWindow::frmCustomAW,   TAppWindow::SettingForm,
    TAppWindow::frmHistory, TAppWindow::frmHistoryRTF, TAppWindow::AboutBox,
    TAppWindow::frmBatch,   TAppWindow::frmUnSatu,
};

} // namespace

bool IsShowing(TAppWindow window) {
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && Is(*widget, window)) return true;
    return false;
}

bool IsAnyShowing(std::initializer_list<TAppWindow> windows) {
    for (const TAppWindow window : windows)
        if (IsShowing(window)) return true;
    return false;
}

void CloseAppWindows() {
    // A modal window runs its own loop: closing it from the inside out ends each loop in turn.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        // Closing a modal dialog ends its event loop. If the same widget is still the active modal
        // one afterwards, the loop would spin on it forever, hence the break.
        modal->close();
        if (QApplication::activeModalWidget() == modal) break; // it refused to close
    }
    // For each role in turn, the list of top-level widgets is fetched again and every visible
    // match is closed, so several windows of one role all close.
    for (const TAppWindow window : AllWindows)
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && Is(*widget, window)) widget->close();
}
