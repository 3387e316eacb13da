#pragma once
// Whether a notification area (tray) is there to hold the icon. Without one, hiding the window
// would leave it unreachable, so the window then minimises to the task bar instead.

#include <QObject>
#include <QTimer>

class TTrayProbe : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool Available() const = 0;

signals:
    // A tray showed up after the start (panels often start after the programs of a session).
    void Appeared();
};

class TSystemTrayProbe : public TTrayProbe {
    Q_OBJECT
public:
    // Looks again every `interval` ms, `retries` times, while no tray is found.
    explicit TSystemTrayProbe(QObject* parent = nullptr, int retries = 10, int interval = 1000);
    bool Available() const override;

private:
    void Retry();
    QTimer timer_;
    int retriesLeft_;
};
