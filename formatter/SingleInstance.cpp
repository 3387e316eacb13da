/*
 * Keeps one running Pelbar per user, using a lock file and a local socket that sit in one folder.
 * claim takes the lock and only then listens, first clearing any socket file left behind. serve
 * answers one line per connection and emits showRequested for the show request. handOver is the
 * side of a second start: it retries the connection, sends the request and waits for the matching
 * reply.
 */
#include "SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {
constexpr qint64 kMaxRequest = 256; // a request longer than this is not ours
constexpr int kClientTimeoutMsecs = 5000;
} // namespace

SingleInstance::SingleInstance(const QString& directory, QObject* parent)
    : QObject(parent), socketPath_(QDir(directory).filePath(QStringLiteral("pelbar.socket"))),
      lock_(QDir(directory).filePath(QStringLiteral("pelbar.lock"))) {
    // The lock lives as long as the program; only a dead owner makes it stale, never its age.
    lock_.setStaleLockTime(0);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::serve);
}

SingleInstance::~SingleInstance() {
    server_.close();
    if (lock_.isLocked()) lock_.unlock();
}

QString SingleInstance::defaultDirectory() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) {
        // The fallback folder is named by the user id and made readable, writable and enterable by
        // its owner only.
        dir = QDir::temp().filePath(QStringLiteral("pelbar-%1").arg(getuid()));
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return dir;
}

bool SingleInstance::claim() {
    // tryLock(0) returns at once. LockFailedError means a live copy holds the lock; any other
    // error lets this start go on without one.
    if (!lock_.tryLock(0)) {
        if (lock_.error() == QLockFile::LockFailedError) return false;
        // The folder cannot hold the lock: better a second copy than no Pelbar at all.
        std::fprintf(stderr,
                     "Pelbar: cannot create the lock file in %s; not checking for "
                     "another running copy\n",
                     qPrintable(QFileInfo(socketPath_).absolutePath()));
    }
    listen();
    return true;
}

void SingleInstance::listen() {
    // Holding the lock, any socket file left here belongs to a copy that died.
    QLocalServer::removeServer(socketPath_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(socketPath_))
        std::fprintf(stderr, "Pelbar: cannot listen on %s: %s\n", qPrintable(socketPath_),
                     qPrintable(server_.errorString()));
}

void SingleInstance::serve() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A client gets five seconds to send its line, after which it is aborted. The timer is
        // tied to the socket, so it does nothing once the socket is gone.
        QTimer::singleShot(kClientTimeoutMsecs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                // Without a full line yet, more than 256 bytes pending cannot be a Pelbar request,
                // so the connection is dropped instead of buffering more.
                if (socket->bytesAvailable() > kMaxRequest) socket->abort();
                return;
            }
            const QByteArray request = socket->readLine(kMaxRequest);
            // Compares the bytes exactly, trailing newline included; any other line gets
            // kUnknownReply.
            const bool show = request == kShowRequest;
            socket->write(show ? kShowReply : kUnknownReply);
            socket->flush();
            socket->disconnectFromServer();
            // The signal is emitted after the reply has been flushed and the client let go.
            if (show) emit showRequested();
        });
    }
}

bool SingleInstance::handOver(int connectMsecs, int replyMsecs) {
    QLocalSocket socket;
    QElapsedTimer clock;
    clock.start();
    // The running copy may still be starting and not listen yet.
    for (;;) {
        socket.connectToServer(socketPath_);
        // The deadline is checked only after a failed attempt, so at least one attempt is always
        // made.
        if (socket.waitForConnected(200)) break;
        if (clock.elapsed() >= connectMsecs) return false;
        QThread::msleep(100);
    }
    socket.write(kShowRequest);
    if (!socket.waitForBytesWritten(replyMsecs)) return false;
    QElapsedTimer replyClock;
    replyClock.start();
    while (!socket.canReadLine()) {
        // The remaining time is worked out again on each pass, so data that arrives in pieces
        // never stretches the whole wait past replyMsecs.
        const int left = replyMsecs - static_cast<int>(replyClock.elapsed());
        if (left <= 0 || !socket.waitForReadyRead(left)) return false;
    }
    return socket.readLine(kMaxRequest) == kShowReply;
}
