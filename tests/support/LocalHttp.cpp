/*
 * Runs a Qt TCP server. Each connection buffers bytes until the blank line that ends a request
 * head, then passes that head to Answer. Answer records it, looks up a reply by the request
 * target, and writes a response that closes the connection. Two helpers find a port that refuses
 * connections and spin the event loop until a condition holds.
 */
#include "LocalHttp.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QThread>

namespace pa::test {

LocalHttpServer::LocalHttpServer(const QHostAddress& address) {
    // Port 0 lets the system pick a free port, which Port() reads back.
    server_.listen(address, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            ++connections;
            socket->setParent(this);
            // Each connection owns its buffer on the heap, and the buffer is freed when the socket
            // disconnects.
            auto* head = new QByteArray;
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, head] {
                delete head;
                socket->deleteLater();
            });
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
                *head += socket->readAll();
                const qsizetype end = head->indexOf("\r\n\r\n");
                if (end < 0 || head->isEmpty()) return;
                const QByteArray request = head->left(end);
                // Anything after the blank line, such as a body or a second request, is dropped
                // along with the rest of the buffer.
                head->clear();
                Answer(socket, request);
            });
        }
    });
}

QUrl LocalHttpServer::Url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(path));
}

void LocalHttpServer::Answer(QTcpSocket* socket, const QByteArray& head) {
    requestHeads << head;
    const QString line = QString::fromLatin1(head.left(head.indexOf("\r\n")));
    requestLines << line;
    const QStringList parts = line.split(QLatin1Char(' '));
    const QString target = parts.size() > 1 ? parts[1] : QString();
    // The target is the second space-separated word: "/update.ini" from "GET /update.ini
    // HTTP/1.1", or the full address a proxy client sends.
    const HttpReply reply = replies_.value(target, default_);
    // A reply marked never leaves the socket open and silent, so only the client's own timeout
    // ends the exchange.
    if (reply.never) return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) +
                     (reply.status == 200 ? " OK" : " Failure") +
                     "\r\nContent-Type: text/plain\r\nConnection: close\r\n";
    if (reply.announceLength) out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += "\r\n" + reply.body;
    socket->write(out);
    socket->disconnectFromHost();
}

quint16 ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    // Once closed, nothing listens on the port unless something else takes it.
    probe.close();
    return port;
}

bool WaitFor(const std::function<bool()>& done, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        // Handles up to 20 ms of events per round, then sleeps briefly so the loop does not spin.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

}  // namespace pa::test
