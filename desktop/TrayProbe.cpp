/*
 * Asks Qt whether a system tray exists, and while none does, retries on a timer. The timer stops
 * when a tray appears, emitting Appeared, or when the retries run out.
 */
#include "TrayProbe.h"

#include <QSystemTrayIcon>

TSystemTrayProbe::TSystemTrayProbe(QObject* parent, int retries, int intervalMsecs)
    : TTrayProbe(parent), retriesLeft_(retries) {
    timer_.setInterval(intervalMsecs);
    connect(&timer_, &QTimer::timeout, this, &TSystemTrayProbe::Retry);
    // With no retries, or with a tray already there, the timer never starts and Appeared never
    // comes.
    if (!Available() && retriesLeft_ > 0) timer_.start();
}

bool TSystemTrayProbe::Available() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TSystemTrayProbe::Retry() {
    if (Available()) {
        timer_.stop();
        emit Appeared();
    } else if (--retriesLeft_ <= 0) {
        timer_.stop();
    }
}
