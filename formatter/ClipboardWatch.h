#pragma once
// Tells when the clipboard gets new content. Only the clipboard counts, not the mouse selection
// of X11, which changes whenever text is merely selected.

#include <QObject>

class TClipboardWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // True while this program's own data is on the clipboard.
    virtual bool OwnsClipboard() const = 0;

signals:
    void Changed();
};

class TSystemClipboardWatch : public TClipboardWatch {
    Q_OBJECT
public:
    explicit TSystemClipboardWatch(QObject* parent = nullptr);
    bool OwnsClipboard() const override;
};
