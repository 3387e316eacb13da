// Program-wide state of Zerafin's shell (GUI thread only).
#pragma once

#include <Qt>

class TMainForm;

extern TMainForm* MainForm;

// The main window's state before it was last minimised, maximised or closed to the task bar;
// applied again when the window is brought back.
extern Qt::WindowStates SavedMainState;
// The main window's state when compact mode was last entered, and whether it is active.
extern Qt::WindowStates StateBeforeCompact;
extern bool CompactModeActive;
extern bool CompactHintShown;
