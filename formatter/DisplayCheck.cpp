/*
 * Reads the environment and command line before a QGuiApplication exists, to tell whether a
 * platform was named explicitly and whether DISPLAY or WAYLAND_DISPLAY is set.
 */
#include "DisplayCheck.h"

#include <QByteArray>
#include <cstring>

namespace {
bool PlatformChosen(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}
} // namespace

bool DisplayCheck::DisplayExpected(int argc, char** argv) {
    return PlatformChosen(argc, argv) || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

const char* DisplayCheck::NoDisplayMessage() {
    return "Pelbar: 无法打开图形显示 / cannot open a display (neither DISPLAY nor "
           "WAYLAND_DISPLAY is set); start Pelbar in a desktop session.\n";
}

void DisplayCheck::PreferX11(int argc, char** argv) {
    if (PlatformChosen(argc, argv) || qEnvironmentVariableIsEmpty("DISPLAY")) return;
    // The list makes Qt try xcb first and Wayland if xcb fails. It is set only when no platform
    // was chosen, so the user's own choice stands.
    qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}
