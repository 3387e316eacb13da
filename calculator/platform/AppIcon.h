// Zerafin's icon (a balance on a blue tile, resources/zerafin), at every size it is drawn in.
#pragma once

#include <QIcon>

// Set as the application's window icon at start-up, so the main window and every dialog carry
// it; the tray uses it too.
QIcon ZerafinIcon();

// The sizes it is drawn in, in pixels.
inline constexpr int ZerafinIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
