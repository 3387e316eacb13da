#pragma once
// The three 128 x 128 pictures of the tray and the window: automatic processing allowed,
// forbidden, and a pass running.

#include <QIcon>

namespace PelbarIcons {
QIcon Allowed();
QIcon Forbidden();
QIcon Busy();
} // namespace PelbarIcons
