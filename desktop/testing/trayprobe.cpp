// Test helper: waits until a system tray is there for Qt programs on the current display, by the
// same probe the programs use (so tests of a tray that comes late exercise it too).
// usage: desktop_trayprobe [SECONDS]   exit 0 when found, 1 when not found in time.

#include "TrayProbe.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    constexpr int intervalMsecs = 100;
    TSystemTrayProbe probe(nullptr, seconds * 1000 / intervalMsecs, intervalMsecs);
    if (probe.Available()) return 0;
    QObject::connect(&probe, &TTrayProbe::Appeared, &app, [] { QCoreApplication::exit(0); });
    // The probe stops looking after its last retry; a little later the answer is no.
    QTimer::singleShot(seconds * 1000 + 2 * intervalMsecs, &app, [] { QCoreApplication::exit(1); });
    return app.exec();
}
