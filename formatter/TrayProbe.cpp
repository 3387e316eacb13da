/*
 * Checks for a system tray. While none is found, a timer looks again a set number of times; it
 * emits when one appears, and stops either way.
 */
#include "TrayProbe.h"

#include <QSystemTrayIcon>

SystemTrayProbe::SystemTrayProbe(QObject* parent, int retries, int interval)
    : TrayProbe(parent), retriesLeft_(retries) {
    timer_.setInterval(interval);
    connect(&timer_, &QTimer::timeout, this, &SystemTrayProbe::retry);
    if (!available() && retriesLeft_ > 0) timer_.start();
}

bool SystemTrayProbe::available() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTrayProbe::retry() {
    if (available()) {
        timer_.stop();
        emit appeared();
    } else if (--retriesLeft_ <= 0) {
        timer_.stop();
    }
}
