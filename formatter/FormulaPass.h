#pragma once
// Applies the formula walk to a rich-text document in place: numbers become subscript, superscript
// or neither, grave-accent marks are deleted. Only the vertical alignment of characters changes;
// fonts, sizes and colours stay as they are.

#include <QElapsedTimer>
#include <chrono>
#include <functional>

class QString;
class QTextDocument;

// Calls a function whenever a given time has passed, so that a long loop can let the
// window process its events every few milliseconds instead of after every step.
class TKeepAlivePacer {
public:
    TKeepAlivePacer(std::function<void()> keepAlive, std::chrono::milliseconds interval);
    void Tick() {
        if (keepAlive_ && clock_.hasExpired(interval_)) Fire();
    }

private:
    void Fire();
    std::function<void()> keepAlive_;
    qint64 interval_;
    QElapsedTimer clock_;
};

void FormatFormulas(QTextDocument& doc, TKeepAlivePacer& pacer);
// The same, for a caller that has already read the text: `rawText` must be `doc.toRawText()`
// (one character per document position), so that a large text is not read a second time.
void FormatFormulas(QTextDocument& doc, const QString& rawText, TKeepAlivePacer& pacer);
