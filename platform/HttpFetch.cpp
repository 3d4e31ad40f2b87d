#include "HttpFetch.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace pa::platform {

HttpFetch::HttpFetch(const FetchRequest& request, std::function<void(const FetchResult&)> done)
    : done_(std::move(done)),
      maxBytes_(request.maxBytes),
      manager_(std::make_unique<QNetworkAccessManager>()),
      deadline_(std::make_unique<QTimer>()) {
    const QString scheme = request.url.scheme().toLower();
    if (!request.url.isValid() || request.url.host().isEmpty() || (scheme != "http" && scheme != "https")) {
        // The network layer would read file: and data: addresses too; only web addresses are asked.
        QTimer::singleShot(0, deadline_.get(), [this] {
            Finish({FetchResult::Status::Failed, {}, QStringLiteral("not a web address")});
        });
        return;
    }
    // The proxy is always chosen here, never taken from elsewhere in the process.
    if (request.proxy.port > 0 && request.proxy.port <= 65535 && !request.proxy.host.empty())
        manager_->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QString::fromStdString(request.proxy.host),
                                         quint16(request.proxy.port)));
    else
        manager_->setProxy(QNetworkProxy::NoProxy);

    QNetworkRequest get(request.url);
    get.setRawHeader("Accept", request.accept);
    get.setHeader(QNetworkRequest::UserAgentHeader, request.userAgent);
    get.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    reply_ = manager_->get(get);
    QObject::connect(reply_, &QNetworkReply::metaDataChanged, reply_, [this] {
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes_)
            Finish({FetchResult::Status::TooLarge,
                    {},
                    QStringLiteral("announced %1 bytes").arg(length.toLongLong())});
    });
    QObject::connect(reply_, &QNetworkReply::readyRead, reply_, [this] { ReadMore(); });
    QObject::connect(reply_, &QNetworkReply::finished, reply_, [this] {
        ReadMore();
        if (finished_) return;
        if (reply_->error() != QNetworkReply::NoError)
            Finish({FetchResult::Status::Failed, {}, reply_->errorString()});
        else
            Finish({FetchResult::Status::Received, body_, {}});
    });
    deadline_->setSingleShot(true);
    QObject::connect(deadline_.get(), &QTimer::timeout, deadline_.get(), [this] {
        Finish({FetchResult::Status::Failed, {}, QStringLiteral("out of time")});
    });
    deadline_->start(request.timeout);
}

HttpFetch::~HttpFetch() {
    finished_ = true;
    if (reply_) {
        reply_->disconnect();
        reply_->abort();
        delete reply_;
    }
}

void HttpFetch::ReadMore() {
    if (finished_ || !reply_) return;
    // Never more than one byte past the cap is taken in, whatever the server sends.
    const qint64 room = maxBytes_ + 1 - body_.size();
    if (room > 0) body_ += reply_->read(room);
    if (body_.size() > maxBytes_) Finish({FetchResult::Status::TooLarge, {}, QStringLiteral("over the cap")});
}

void HttpFetch::Finish(FetchResult result) {
    if (finished_) return;
    finished_ = true;
    deadline_->stop();
    if (reply_) {
        reply_->disconnect();
        reply_->abort();
        // The reply may be the sender of the current signal: it goes once the loop is back.
        reply_->deleteLater();
        reply_ = nullptr;
    }
    // Told from the loop, so the caller may drop this fetch from inside `done`.
    QMetaObject::invokeMethod(
        deadline_.get(), [this, result = std::move(result)] { done_(result); }, Qt::QueuedConnection);
}

FetchResult FetchAndWait(const FetchRequest& request) {
    FetchResult outcome;
    QEventLoop loop;
    HttpFetch fetch(request, [&](const FetchResult& result) {
        outcome = result;
        loop.quit();
    });
    loop.exec();
    return outcome;
}

}  // namespace pa::platform
