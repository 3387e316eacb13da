// One running copy per user and program. A lock file decides who runs; the running copy
// listens on a local socket, and a second start hands its request over there ("show yourself",
// or a command with a payload such as a file to open) and ends. A lock or socket left behind by
// a copy that crashed is cleared, and the new start takes over. When no lock can be made at all
// (no runtime folder, no permission) the program runs all the same, with a warning: better a
// second copy than none.
//
// Each request is one line "NAME/1 COMMAND[ PAYLOAD]", NAME the program's name in capitals and
// PAYLOAD percent-encoded UTF-8; the reply is "NAME/1 OK" or, for anything this copy does not
// know (a newer version's command, another program), "NAME/1 UNKNOWN".
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QSet>
#include <QString>

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    enum class TRole {
        Primary,    // this process is the running copy (or runs without a lock it could not make)
        HandedOver, // another copy runs and has taken the request
        NoAnswer,   // another copy holds the lock but does not answer
        Refused     // another copy answered that it does not know the request
    };

    static const QString ShowCommand; // "SHOW", answered by every copy

    // name: the program's own name ("zerafin", "pelbar"), which names the lock, the socket and
    // the messages, so that different programs never meet. The files live in the user's runtime
    // folder, or in `folder` when one is given.
    explicit TSingleInstance(const QString& name, QObject* parent = nullptr);
    TSingleInstance(const QString& name, const QString& folder, QObject* parent = nullptr);
    ~TSingleInstance() override;

    // The user's runtime folder (XDG_RUNTIME_DIR), or a folder of the user's own under the
    // temporary folder.
    static QString DefaultFolder(const QString& name);
    QString LockPath() const;
    QString SocketPath() const;

    // Commands this copy takes besides ShowCommand (upper case, no spaces).
    void AcceptCommands(const QStringList& commands);

    // The whole start: claims the lock; when another copy holds it, hands the request over;
    // when that copy does not answer, claims again (it may have ended in between).
    TRole Start(const QString& command = ShowCommand, const QString& payload = QString());
    // True: this is the running copy and listens for requests from now on (or no lock can be
    // made and it runs without). False: another live copy holds the lock.
    bool Claim();
    // As a second start: sends the request to the running copy and waits for its reply.
    TRole HandOver(const QString& command, const QString& payload = QString(),
                   int connectMsecs = 2000, int replyMsecs = 5000);

    // The one line a program prints when its start ends as `role` (empty for Primary and
    // HandedOver); `program` is the name the user knows.
    static QString Explain(TRole role, const QString& program);

signals:
    // A second start's request, handled before the reply goes back (so the second start ends
    // once it is done): a handler must not wait for the user. ShowRequested follows Requested
    // for ShowCommand.
    void Requested(const QString& command, const QString& payload);
    void ShowRequested();

private:
    void Listen();
    void Serve();
    QByteArray Answer(const QByteArray& line);

    QString name_;
    QString folder_;
    QByteArray tag_; // "NAME/1"
    QSet<QString> commands_;
    QLockFile lock_;
    QLocalServer server_;
};
