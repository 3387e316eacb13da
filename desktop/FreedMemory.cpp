#include "FreedMemory.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
constexpr int SoonMsecs = 1000; // a large clipboard transfer between local programs takes less
constexpr int LargeBlockBytes = 256 * 1024;
} // namespace

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void ReturnFreedMemorySoon() {
    static QTimer* pending = nullptr;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return ReturnFreedMemory();
    if (!pending) {
        pending = new QTimer(app); // goes with the application
        pending->setSingleShot(true);
        pending->setInterval(SoonMsecs);
        QObject::connect(pending, &QTimer::timeout, [] { ReturnFreedMemory(); });
        QObject::connect(pending, &QObject::destroyed, [] { pending = nullptr; });
    }
    pending->start(); // a burst of requests is followed by one
}

void KeepLargeBlocksApart() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, LargeBlockBytes); // a fixed limit: no longer raised after frees
#endif
}
