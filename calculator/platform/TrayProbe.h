// Whether a notification area (tray) is there to hold the icon. Without one, hiding the main
// window would leave it unreachable, so it then minimises to the task bar instead.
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
    explicit TSystemTrayProbe(QObject* parent = nullptr, int retries = 10,
                              int intervalMsecs = 2000);
    bool Available() const override;

private:
    void Retry();
    QTimer timer_;
    int retriesLeft_;
};
