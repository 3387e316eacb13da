#pragma once
// Tells when the clipboard gets new content. Only the clipboard counts, not the mouse selection
// of X11, which changes whenever text is merely selected.

#include <QObject>

class ClipboardWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // True while this program's own data is on the clipboard.
    virtual bool ownsClipboard() const = 0;

signals:
    void changed();
};

class SystemClipboardWatch : public ClipboardWatch {
    Q_OBJECT
public:
    explicit SystemClipboardWatch(QObject* parent = nullptr);
    bool ownsClipboard() const override;
};
