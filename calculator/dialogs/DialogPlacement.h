// Where Zerafin's dialogs appear.
#pragma once

class QWidget;

// Centres the window on the screen of its parent window (the primary screen without one), inside
// the screen's free area.
void CentreOnScreen(QWidget& window);
