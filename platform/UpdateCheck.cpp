#include "UpdateCheck.h"

#include <cstdlib>

namespace pa::platform {

std::string UpdateInfoAddress() {
    const char* chosen = std::getenv(kUpdateAddressVariable);
    return chosen && *chosen ? chosen : kUpdateInfoAddress;
}

std::string UpdateInfoLabel(const std::string& address) {
    if (address == kUpdateInfoAddress) return kUpdateInfoLabel;
    const QString host = QUrl(QString::fromStdString(address)).host();
    return "Asking " + (host.isEmpty() ? address : host.toStdString());
}

FetchRequest UpdateRequest(const std::string& address, std::chrono::milliseconds timeout) {
    FetchRequest request;
    request.url = QUrl(QString::fromStdString(address), QUrl::StrictMode);
    request.proxy = FindProxyFor("http");
    request.accept = "text/html, */*";
    request.userAgent = QByteArray("PellucidartPhotoEditor/") + kBuiltInVersion + " (update check)";
    request.timeout = timeout;
    request.maxBytes = qint64(kMaxUpdateReplyBytes);
    return request;
}

UpdateOutcome JudgeFetch(const FetchResult& result) {
    UpdateOutcome outcome;
    switch (result.status) {
        case FetchResult::Status::Failed:
            return outcome;
        case FetchResult::Status::TooLarge:
            outcome.connected = true;
            outcome.verdict.kind = UpdateVerdict::Kind::RefusedBody;
            return outcome;
        case FetchResult::Status::Received:
            outcome.connected = true;
            outcome.verdict =
                JudgeUpdateReply(std::string_view(result.body.constData(), std::size_t(result.body.size())));
            return outcome;
    }
    return outcome;
}

}  // namespace pa::platform
