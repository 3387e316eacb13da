// Test helper: waits until a system tray is there for Qt programs on the current display.
// usage: desktop_trayprobe [SECONDS]   exit 0 when found, 1 when not found in time.

#include <QApplication>
#include <QElapsedTimer>
#include <QSystemTrayIcon>
#include <QThread>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000) {
        if (QSystemTrayIcon::isSystemTrayAvailable()) return 0;
        QCoreApplication::processEvents();
        QThread::msleep(100);
    }
    return 1;
}
