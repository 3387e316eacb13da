// One running copy per user: a lock file decides who runs, a local socket carries the hand-over.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    enum class TRole {
        Primary,    // this process is the running copy
        HandedOver, // another copy runs and has shown its window
        Silent      // another copy runs but could not be reached; end without a window
    };

    // name: a per-program name, e.g. "zerafin"; the files live in the user's runtime folder,
    // or in folder when one is given.
    explicit TSingleInstance(const QString& name, QObject* parent = nullptr);
    TSingleInstance(const QString& name, const QString& folder, QObject* parent = nullptr);
    ~TSingleInstance() override;

    TRole Start();

    QString LockPath() const;
    QString SocketPath() const;

signals:
    // A second start asks the running copy to show itself; handled before the reply goes back.
    void ShowRequested();

private:
    void AcceptConnection();
    TRole HandOver();

    QString folder_;
    QString name_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
};
