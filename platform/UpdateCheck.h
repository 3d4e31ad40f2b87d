#pragma once
// The update check's request and the meaning of its answer, shared by the update dialog and
// pellucidart-cli update-check.
#include <chrono>
#include <string>

#include "HttpFetch.h"
#include "platform/UpdateInfo.h"

namespace pa::platform {

inline constexpr std::chrono::milliseconds kUpdateTimeout{30000};

// The address asked this run: PELLUCIDART_UPDATE_URL when it is set, else the built-in one.
std::string UpdateInfoAddress();
// The dialog's line naming where the information comes from.
std::string UpdateInfoLabel(const std::string& address);

// The GET of the address through the system's proxy for http, with the program's headers.
FetchRequest UpdateRequest(const std::string& address, std::chrono::milliseconds timeout = kUpdateTimeout);

struct UpdateOutcome {
    bool connected = false;  // false: "Fail to connect Internet." and no verdict
    UpdateVerdict verdict;
};
UpdateOutcome JudgeFetch(const FetchResult& result);

}  // namespace pa::platform
