// Whether this desktop really draws windows translucent when they are given an opacity.
#pragma once

// On X11 only a compositing manager does, and it announces itself by owning the selection
// _NET_WM_CM_S<screen>. Other platforms always compose their windows.
bool DesktopShowsTranslucency();
