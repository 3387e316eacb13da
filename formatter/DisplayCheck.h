#pragma once
// Before the application object exists: is there a display to open at all? Without one Qt
// aborts with a long message; Pelbar prints one line instead. Where both X11 and Wayland are
// there, Pelbar prefers X11 (XWayland): only there can a background program watch the clipboard.

namespace DisplayCheck {
// True when a platform was chosen (QT_QPA_PLATFORM or -platform) or DISPLAY/WAYLAND_DISPLAY is set.
bool DisplayExpected(int argc, char** argv);
// The one line printed when DisplayExpected() is false.
const char* NoDisplayMessage();
// Asks for xcb first (falling back to Wayland) when DISPLAY is set and no platform was chosen.
void PreferX11(int argc, char** argv);
} // namespace DisplayCheck
