#pragma once
// Applies the formula walk to a rich-text document in place: numbers become subscript, superscript
// or neither, grave-accent marks are deleted. Only the vertical alignment of characters changes;
// fonts, sizes and colours stay as they are.

#include <QElapsedTimer>
#include <chrono>
#include <functional>

class QTextDocument;

// Calls a function whenever a given time has passed, so that a long loop can let the
// window process its events every few milliseconds instead of after every step.
class KeepAlivePacer {
public:
    KeepAlivePacer(std::function<void()> keepAlive, std::chrono::milliseconds interval);
    void tick() {
        if (keepAlive_ && clock_.hasExpired(interval_)) fire();
    }

private:
    void fire();
    std::function<void()> keepAlive_;
    qint64 interval_;
    QElapsedTimer clock_;
};

void FormatFormulas(QTextDocument& doc, KeepAlivePacer& pacer);
