// The program's other windows, as the tray and the main window ask about them: which are showing,
// and closing them all.
#pragma once

#include <initializer_list>

// Zerafin's dialogs, by the role they play. Each window is known by its object name (the form
// name below) or its class name ("T" + form name, or "Tfrm..." as it stands).
enum class TAppWindow {
    SettingForm,
    frmSNEdit,
    frmCustomAW,
    frmHistory,
    frmHistoryRTF,
    AboutBox,
    frmBatch,
    frmUnSatu,
};

// True when that window exists and is showing.
bool IsShowing(TAppWindow window);
bool IsAnyShowing(std::initializer_list<TAppWindow> windows);

// Closes the open modal windows, innermost first (a modal one ends as cancelled), then every
// other of the program's dialogs that is still showing.
void CloseAppWindows();
