// Whether a notification area (tray) is there to hold a program's icon. Without one, hiding a
// window into the tray would leave it unreachable, so the programs then keep it on the task bar.
#pragma once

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
    // Looks again every intervalMsecs, at most retries times, while no tray is found.
    explicit TSystemTrayProbe(QObject* parent = nullptr, int retries = DefaultRetries,
                              int intervalMsecs = DefaultIntervalMsecs);
    bool Available() const override;

    static constexpr int DefaultRetries = 10;
    static constexpr int DefaultIntervalMsecs = 2000;

private:
    void Retry();
    QTimer timer_;
    int retriesLeft_;
};
