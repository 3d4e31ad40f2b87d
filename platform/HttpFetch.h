#pragma once
// One HTTP GET of a web address into memory over the window system's network access, through a
// proxy when one is given. It runs while the caller's event loop runs, so windows keep drawing,
// and it can be dropped at any time, which aborts it.
#include <QByteArray>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>

#include "SystemProxy.h"

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace pa::platform {

struct FetchResult {
    enum class Status {
        Received,  // a success status and the whole body
        Failed,    // no connection, a failure status, a refused address, or out of time
        TooLarge,  // the body would pass the size cap; nothing more was read
    };
    Status status = Status::Failed;
    QByteArray body;
    QString detail;  // why it failed, for diagnostics
};

struct FetchRequest {
    QUrl url;            // only http and https are fetched
    ProxyAddress proxy;  // used when its port is 1 to 65535
    QByteArray accept;   // the Accept header
    QByteArray userAgent;
    std::chrono::milliseconds timeout{30000};  // for the whole request
    qint64 maxBytes = 64 * 1024;
};

class HttpFetch {
  public:
    // Starts at once; `done` is called once from the event loop, never after the fetch is dropped.
    HttpFetch(const FetchRequest& request, std::function<void(const FetchResult&)> done);
    ~HttpFetch();
    HttpFetch(const HttpFetch&) = delete;
    HttpFetch& operator=(const HttpFetch&) = delete;

  private:
    void Finish(FetchResult result);
    void ReadMore();

    std::function<void(const FetchResult&)> done_;
    qint64 maxBytes_;
    std::unique_ptr<QNetworkAccessManager> manager_;
    std::unique_ptr<QTimer> deadline_;
    QNetworkReply* reply_ = nullptr;
    QByteArray body_;
    bool finished_ = false;
};

// Runs a fetch to its end in a local event loop and returns its result.
FetchResult FetchAndWait(const FetchRequest& request);

}  // namespace pa::platform
