#include "ClipboardWatch.h"

#include <QClipboard>
#include <QGuiApplication>

SystemClipboardWatch::SystemClipboardWatch(QObject* parent) : ClipboardWatch(parent) {
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
            [this](QClipboard::Mode mode) {
                if (mode == QClipboard::Clipboard) emit changed();
            });
}

bool SystemClipboardWatch::ownsClipboard() const {
    return QGuiApplication::clipboard()->ownsClipboard();
}
