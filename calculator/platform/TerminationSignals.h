// SIGTERM, SIGINT and SIGHUP (logout, kill, Ctrl+C in a terminal) become an orderly exit, so the
// settings are saved as with "退出(&X)".
#pragma once

#include <QObject>

class QSocketNotifier;

class TTerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TTerminationSignals(QObject* parent = nullptr);
    ~TTerminationSignals() override;

signals:
    void Terminate();

private:
    QSocketNotifier* notifier_ = nullptr;
};
