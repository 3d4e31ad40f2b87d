#pragma once
// A web server on 127.0.0.1 (or ::1) inside the test, for the update check: it records every request line
// and answers from a table of replies. As a proxy it records the absolute address the client asks
// for and answers itself, so no request ever leaves the machine.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

namespace pa::test {

struct HttpReply {
    int status = 200;
    QByteArray body;
    bool announceLength = true;  // a Content-Length header; without it the close ends the body
    bool never = false;          // keeps the connection open without answering
};

class LocalHttpServer : public QObject {
  public:
    // Listens on 127.0.0.1, or on the address given (::1 for IPv6).
    explicit LocalHttpServer(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost));
    bool Listening() const { return server_.isListening(); }
    quint16 Port() const { return server_.serverPort(); }
    QUrl Url(const QString& path = QStringLiteral("/update.ini")) const;
    // The reply for one request target (a path, or an absolute address when used as a proxy);
    // targets without one get the default reply.
    void Serve(const QString& target, HttpReply reply) { replies_[target] = std::move(reply); }
    void ServeByDefault(HttpReply reply) { default_ = std::move(reply); }

    QStringList requestLines;        // "GET /update.ini HTTP/1.1"
    QList<QByteArray> requestHeads;  // each request up to its blank line
    int connections = 0;

  private:
    void Answer(class QTcpSocket* socket, const QByteArray& head);

    QTcpServer server_;
    QMap<QString, HttpReply> replies_;
    HttpReply default_;
};

// A port on 127.0.0.1 where nothing listens: connections are refused.
quint16 ClosedPort();

// Runs the event loop until `done` holds or the time is up; returns whether it holds.
bool WaitFor(const std::function<bool()>& done, int milliseconds = 10000);

}  // namespace pa::test
