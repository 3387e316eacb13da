#include "ClipboardWatch.h"

#include <QClipboard>
#include <QElapsedTimer>

bool TRepeatFilter::Accept(const QString& text, qint64 now) {
    if (any_ && text == lastText_ && now - lastAt_ < windowMsecs_) return false;
    any_ = true;
    lastText_ = text;
    lastAt_ = now;
    return true;
}

TClipboardWatch::TClipboardWatch(QClipboard* clipboard, QObject* parent, TClock clock)
    : QObject(parent), clipboard_(clipboard), clock_(std::move(clock)) {
    if (!clock_) {
        auto steady = std::make_shared<QElapsedTimer>();
        steady->start();
        clock_ = [steady] { return steady->elapsed(); };
    }
    // The owner may still be answering other programs right after the change: read a moment
    // later, once for a burst of changes.
    delay_.setSingleShot(true);
    delay_.setInterval(ReadDelayMsecs);
    connect(&delay_, &QTimer::timeout, this, &TClipboardWatch::ReadNow);
    connect(clipboard_, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard) delay_.start();
    });
}

void TClipboardWatch::ReadNow() {
    delay_.stop();
    const QString text = clipboard_->text(QClipboard::Clipboard);
    // An empty clipboard is what a program leaves when it quits: nothing was copied.
    if (text.isEmpty()) return;
    if (repeats_.Accept(text, clock_())) emit TextCopied(text);
}
