#include "SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {

// Versioned, so that a later program can tell an older copy's request apart.
const QByteArray ShowRequest = "SHOW 1\n";
const QByteArray Reply = "OK\n";
constexpr int ConnectRetryMs = 2000;
constexpr int ReplyTimeoutMs = 5000;

} // namespace

namespace {

QString RuntimeFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

} // namespace

TSingleInstance::TSingleInstance(const QString& name, QObject* parent)
    : TSingleInstance(name, RuntimeFolder(), parent) {}

TSingleInstance::TSingleInstance(const QString& name, const QString& folder, QObject* parent)
    : QObject(parent), folder_(folder), name_(name) {
    QDir().mkpath(folder_);
}

TSingleInstance::~TSingleInstance() {
    if (server_) server_->close();
}

QString TSingleInstance::LockPath() const {
    return folder_ + "/" + name_ + ".lock";
}
QString TSingleInstance::SocketPath() const {
    return folder_ + "/" + name_ + ".socket";
}

TSingleInstance::TRole TSingleInstance::Start() {
    lock_ = std::make_unique<QLockFile>(LockPath());
    // A lock left by a copy that died is recognised by its process id and taken over.
    if (!lock_->tryLock(0)) {
        if (lock_->error() == QLockFile::LockFailedError) return HandOver();
        // No lock can be made at all (something else in its place, no permission): run
        // without the hand-over rather than end unseen, and leave the socket alone, since
        // whether another copy uses it cannot be known.
        qWarning("Zerafin: cannot create %s; a second start will not find this copy",
                 qPrintable(LockPath()));
        return TRole::Primary;
    }

    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(SocketPath()); // a socket file left by a crash
    if (!server_->listen(SocketPath())) {
        qWarning("Zerafin: cannot listen on %s: %s", qPrintable(SocketPath()),
                 qPrintable(server_->errorString()));
        return TRole::Primary; // run all the same; only the hand-over is lost
    }
    connect(server_.get(), &QLocalServer::newConnection, this, &TSingleInstance::AcceptConnection);
    return TRole::Primary;
}

void TSingleInstance::AcceptConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > 64) socket->abort(); // not one of ours
                return;
            }
            const QByteArray line = socket->readLine(64);
            if (line == ShowRequest) {
                emit ShowRequested();
                socket->write(Reply);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}

TSingleInstance::TRole TSingleInstance::HandOver() {
    QLocalSocket socket;
    QElapsedTimer timer;
    timer.start();
    // The running copy may be starting up and not listen yet: try for a while.
    for (;;) {
        socket.connectToServer(SocketPath());
        if (socket.waitForConnected(500)) break;
        if (timer.elapsed() > ConnectRetryMs) return TRole::Silent;
        QThread::msleep(100);
    }
    socket.write(ShowRequest);
    if (!socket.waitForBytesWritten(ReplyTimeoutMs)) return TRole::Silent;
    QByteArray reply;
    while (!reply.contains('\n') && socket.waitForReadyRead(ReplyTimeoutMs))
        reply += socket.readAll();
    return reply.startsWith(Reply) ? TRole::HandedOver : TRole::Silent;
}
