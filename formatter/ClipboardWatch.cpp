/*
 * Forwards the system clipboard's change signal as Changed, but only for the Clipboard mode;
 * changes to the selection or other modes are dropped.
 */
#include "ClipboardWatch.h"

#include <QClipboard>
#include <QGuiApplication>

TSystemClipboardWatch::TSystemClipboardWatch(QObject* parent) : TClipboardWatch(parent) {
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
            [this](QClipboard::Mode mode) {
                if (mode == QClipboard::Clipboard) emit Changed();
            });
}

bool TSystemClipboardWatch::OwnsClipboard() const {
    return QGuiApplication::clipboard()->ownsClipboard();
}
