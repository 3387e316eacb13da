#pragma once
// One Pelbar per user. The first start holds a lock file and listens on a local socket; a second
// start finds the lock taken, asks the running copy over the socket to show its window, and ends.
// A lock or socket left behind by a copy that crashed is cleared, and the new start takes over.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `directory` holds the lock file and the socket; it should be private to the user.
    explicit SingleInstance(const QString& directory, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The user's runtime folder (XDG_RUNTIME_DIR), or a private folder under the temp folder.
    static QString defaultDirectory();

    // True: this is the only copy, and it listens for hand-overs from now on.
    // False: another live copy holds the lock.
    bool claim();
    // As a second start: asks the running copy to show its window; true once it confirmed.
    bool handOver(int connectMsecs = 2000, int replyMsecs = 2000);
    QString socketPath() const { return socketPath_; }

    // The messages, versioned so that a later Pelbar can tell an older one apart.
    static constexpr const char* kShowRequest = "PELBAR/1 SHOW\n";
    static constexpr const char* kShowReply = "PELBAR/1 OK\n";
    static constexpr const char* kUnknownReply = "PELBAR/1 UNKNOWN\n";

signals:
    void showRequested();

private:
    void listen();
    void serve();
    QString socketPath_;
    QLockFile lock_;
    QLocalServer server_;
};
