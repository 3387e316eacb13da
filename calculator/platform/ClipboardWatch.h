// Tells when text is copied, in any program or in this one. Only the clipboard counts, not the
// X11 mouse selection, which changes whenever text is merely selected.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QClipboard;

// Lets the same text through once within a short time. A clipboard manager takes the content
// over when the program that copied it quits, and that arrives as a second copy of the same text.
class TRepeatFilter {
public:
    explicit TRepeatFilter(qint64 windowMsecs) : windowMsecs_(windowMsecs) {}
    // now: a steady clock in milliseconds. True when the text is to be evaluated.
    bool Accept(const QString& text, qint64 now);

private:
    qint64 windowMsecs_;
    QString lastText_;
    qint64 lastAt_ = 0;
    bool any_ = false;
};

class TClipboardWatch : public QObject {
    Q_OBJECT
public:
    // The clock gives milliseconds of a steady clock; the default is the system's.
    using TClock = std::function<qint64()>;
    static constexpr int ReadDelayMsecs = 20;
    static constexpr qint64 RepeatMsecs = 1000;

    explicit TClipboardWatch(QClipboard* clipboard, QObject* parent = nullptr, TClock clock = {});

    // Reads the clipboard now, as the short timer after a change does.
    void ReadNow();

signals:
    // Text that is not empty and not a quick repeat of the last one.
    void TextCopied(const QString& text);

private:
    QClipboard* clipboard_;
    QTimer delay_;
    TClock clock_;
    TRepeatFilter repeats_{RepeatMsecs};
};
