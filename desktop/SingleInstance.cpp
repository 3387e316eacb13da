#include "SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

const QString TSingleInstance::ShowCommand = QStringLiteral("SHOW");

namespace {

// A request longer than this is not ours (a path of 4096 bytes, percent-encoded, fits).
constexpr qint64 MaxRequestBytes = 16 * 1024;
// A client that connects and says nothing is dropped after this.
constexpr int ClientTimeoutMsecs = 5000;
constexpr int ProtocolVersion = 1;

QString UserFolder(const QString& name) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!folder.isEmpty()) return folder;
#ifdef Q_OS_UNIX
    folder = QDir::temp().filePath(QStringLiteral("%1-%2").arg(name).arg(getuid()));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A folder someone else made in our place is no place for our socket: then no lock can
    // be made there and the program runs without one.
    if (QFileInfo(folder).ownerId() != getuid()) return folder + QStringLiteral("/not-ours");
    return folder;
#else
    return QDir::temp().filePath(name);
#endif
}

} // namespace

TSingleInstance::TSingleInstance(const QString& name, QObject* parent)
    : TSingleInstance(name, DefaultFolder(name), parent) {}

TSingleInstance::TSingleInstance(const QString& name, const QString& folder, QObject* parent)
    : QObject(parent), name_(name), folder_(folder),
      tag_(name.toUpper().toUtf8() + '/' + QByteArray::number(ProtocolVersion)),
      lock_(QDir(folder).filePath(name + QStringLiteral(".lock"))) {
    QDir().mkpath(folder_);
    // The lock lives as long as the program: only a dead owner makes it stale, never its age.
    lock_.setStaleLockTime(0);
    commands_.insert(ShowCommand);
    connect(&server_, &QLocalServer::newConnection, this, &TSingleInstance::Serve);
}

TSingleInstance::~TSingleInstance() {
    server_.close();
    if (lock_.isLocked()) lock_.unlock();
}

QString TSingleInstance::DefaultFolder(const QString& name) {
    return UserFolder(name);
}

QString TSingleInstance::LockPath() const {
    return QDir(folder_).filePath(name_ + QStringLiteral(".lock"));
}

QString TSingleInstance::SocketPath() const {
    return QDir(folder_).filePath(name_ + QStringLiteral(".socket"));
}

void TSingleInstance::AcceptCommands(const QStringList& commands) {
    for (const QString& command : commands) commands_.insert(command);
}

TSingleInstance::TRole TSingleInstance::Start(const QString& command, const QString& payload) {
    if (Claim()) return TRole::Primary;
    const TRole role = HandOver(command, payload);
    if (role != TRole::NoAnswer) return role;
    return Claim() ? TRole::Primary : TRole::NoAnswer;
}

bool TSingleInstance::Claim() {
    if (lock_.isLocked()) return true;
    // A lock left by a copy that died is recognised by its process id and taken over.
    if (!lock_.tryLock(0)) {
        if (lock_.error() == QLockFile::LockFailedError) return false;
        // No lock can be made at all (something else in its place, no permission): run without
        // the hand-over rather than end unseen, and leave the socket alone, since whether
        // another copy uses it cannot be known.
        qWarning("%s: cannot create %s; a second start will not find this copy", qPrintable(name_),
                 qPrintable(LockPath()));
        return true;
    }
    Listen();
    return true;
}

void TSingleInstance::Listen() {
    // Holding the lock, any socket file left here belongs to a copy that died.
    QLocalServer::removeServer(SocketPath());
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    // Runs all the same; only the hand-over is lost.
    if (!server_.listen(SocketPath()))
        qWarning("%s: cannot listen on %s: %s", qPrintable(name_), qPrintable(SocketPath()),
                 qPrintable(server_.errorString()));
}

QByteArray TSingleInstance::Answer(const QByteArray& line) {
    const QByteArray unknown = tag_ + " UNKNOWN\n";
    if (!line.endsWith('\n')) return unknown;
    const QByteArray request = line.chopped(1);
    const QList<QByteArray> parts = request.split(' ');
    if (parts.size() < 2 || parts.size() > 3 || parts[0] != tag_) return unknown;
    const QString command = QString::fromLatin1(parts[1]);
    if (!commands_.contains(command)) return unknown;
    const QString payload = parts.size() == 3
                                ? QString::fromUtf8(QByteArray::fromPercentEncoding(parts[2]))
                                : QString();
    emit Requested(command, payload);
    if (command == ShowCommand) emit ShowRequested();
    return tag_ + " OK\n";
}

void TSingleInstance::Serve() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(ClientTimeoutMsecs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > MaxRequestBytes) socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(MaxRequestBytes + 1);
            // The request may run a window's code (which may even spin an event loop).
            QPointer<QLocalSocket> alive(socket);
            const QByteArray reply = Answer(line);
            if (!alive) return;
            socket->write(reply);
            socket->flush();
            socket->disconnectFromServer();
        });
    }
}

TSingleInstance::TRole TSingleInstance::HandOver(const QString& command, const QString& payload,
                                                 int connectMsecs, int replyMsecs) {
    QLocalSocket socket;
    QElapsedTimer clock;
    clock.start();
    // The running copy may be starting up and not listen yet: try for a while.
    for (;;) {
        socket.connectToServer(SocketPath());
        if (socket.waitForConnected(200)) break;
        if (clock.elapsed() >= connectMsecs) return TRole::NoAnswer;
        QThread::msleep(100);
    }
    QByteArray request = tag_ + ' ' + command.toLatin1();
    if (!payload.isEmpty()) request += ' ' + payload.toUtf8().toPercentEncoding();
    socket.write(request + '\n');
    if (!socket.waitForBytesWritten(replyMsecs)) return TRole::NoAnswer;
    QElapsedTimer replyClock;
    replyClock.start();
    while (!socket.canReadLine()) {
        const int left = replyMsecs - static_cast<int>(replyClock.elapsed());
        if (left <= 0 || !socket.waitForReadyRead(left)) return TRole::NoAnswer;
    }
    const QByteArray reply = socket.readLine(MaxRequestBytes);
    if (reply == tag_ + " OK\n") return TRole::HandedOver;
    return reply.endsWith(" UNKNOWN\n") ? TRole::Refused : TRole::NoAnswer;
}

QString TSingleInstance::Explain(TRole role, const QString& program) {
    switch (role) {
    case TRole::NoAnswer:
        return QStringLiteral("%1: 另一个 %1 正在运行，但没有应答 / another %1 is running but does "
                              "not answer.")
            .arg(program);
    case TRole::Refused:
        return QStringLiteral("%1: 正在运行的 %1 不接受这个请求 / the running %1 does not accept "
                              "this request (another version?).")
            .arg(program);
    case TRole::Primary:
    case TRole::HandedOver:
        break;
    }
    return QString();
}
