// What the tray menu shows and allows, and when the tray commands do nothing, decided from what is
// on screen.
#pragma once

#include <QString>

struct TTraySituation {
    bool clipOn = true;       // Settings.Clip
    bool compactMode = false; // CompactModeActive
    bool mainVisible = false; // the main window is shown (not hidden, not minimised)
    bool barVisible = false;  // the compact bar is shown (slid up counts as shown)
    // Which of the program's windows are showing.
    bool settings = false;
    bool history = false;
    bool historyRTF = false;
    bool about = false;
    bool batch = false;
};

struct TTrayMenuState {
    QString showCaption;   // NShow
    QString simpleCaption; // nSimple
    bool clipChecked = false;
    // NShow, nSimple and the items that open the other windows.
    bool windowCommandsEnabled = true;
    bool clipEnabled = true;
};

// popTray, each time before it opens.
TTrayMenuState PopTrayState(const TTraySituation& s);
// The left click on the icon does nothing while one of these windows is showing.
bool TrayClickIgnored(const TTraySituation& s);
// NShow does nothing while one of these is showing (the batch window disables it instead).
bool ShowCommandIgnored(const TTraySituation& s);
