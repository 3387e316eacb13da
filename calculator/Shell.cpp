/*
 * Holds the shell's globals, starting with no main window and compact mode off.
 */
#include "Shell.h"

TMainForm* MainForm = nullptr;
Qt::WindowStates SavedMainState = Qt::WindowNoState;
Qt::WindowStates StateBeforeCompact = Qt::WindowNoState;
bool CompactModeActive = false;
bool CompactHintShown = false;
