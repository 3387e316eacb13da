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

// Paragraph by paragraph: a long text is never copied whole. Ticks the pacer after each.
void FormatFormulas(QTextDocument& doc, TKeepAlivePacer& pacer);

// The length of the document's text as the user's editor counts it: every line break (between
// paragraphs or inside one) as two characters, CR LF.
int CountedLength(const QTextDocument& doc);
