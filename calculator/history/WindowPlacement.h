// Where the history, batch and unsaturation windows first appear.
#pragma once

class QWidget;

// Moves the window to the middle of the screen its parent (or the cursor) is on; for the first
// showing, so that a window the user moved later stays where it was put.
void CentreOnScreen(QWidget& window);
