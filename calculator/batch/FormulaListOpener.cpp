#include "FormulaListOpener.h"

#include "BatchForm.h"
#include "ModalWindow.h"

#include <QTimer>
#include <QWidget>

const QString TFormulaListOpener::Command = QStringLiteral("OPEN");

TFormulaListOpener::TFormulaListOpener(TfrmBatch& batch, QWidget& mainWindow,
                                       std::function<void()> bringBack, QObject* parent)
    : QObject(parent), batch_(batch), mainWindow_(mainWindow), bringBack_(std::move(bringBack)) {
    // Queued: the next file starts once the load that ended has left its handlers.
    connect(&batch_, &TfrmBatch::LoadFinished, this, &TFormulaListOpener::StartNext,
            Qt::QueuedConnection);
}

void TFormulaListOpener::Request(const QString& command, const QString& payload) {
    if (command == Command && !payload.isEmpty()) Open(payload);
}

void TFormulaListOpener::Open(const QString& path) {
    waiting_ << path;
    if (batch_.isVisible() && batch_.IsLoading()) {
        // Closing the window now would drop that load: this file follows it instead.
        batch_.raise();
        batch_.activateWindow();
        return;
    }
    bringBack_();
    ShowBatchLater();
}

void TFormulaListOpener::ShowBatchLater() {
    if (showQueued_) return;
    showQueued_ = true;
    // After the dialogs just closed have left their event loops.
    QTimer::singleShot(0, this, &TFormulaListOpener::ShowBatch);
}

void TFormulaListOpener::ShowBatch() {
    showQueued_ = false;
    if (waiting_.isEmpty()) return;
    if (batch_.isVisible()) { // still or again open (as by its menu command)
        StartNext();
        return;
    }
    if (showing_) { // our earlier run of it is closed but has not returned yet
        ShowBatchLater();
        return;
    }
    showing_ = true;
    QTimer::singleShot(0, this, &TFormulaListOpener::StartNext); // once the window shows
    ShowModalLikeMain(batch_, mainWindow_);
    showing_ = false;
    // Closed while files were still waiting (by the user during a load, or by a later request):
    // they were asked for, so the window comes back for them.
    if (!waiting_.isEmpty()) ShowBatchLater();
}

void TFormulaListOpener::StartNext() {
    while (!waiting_.isEmpty() && batch_.isVisible() && !batch_.IsLoading()) {
        // A file that cannot be opened is reported by the window, then the next one follows.
        if (batch_.LoadFile(waiting_.takeFirst(), TfrmBatch::TClearQuestion::WhenNotEmpty)) return;
    }
}
