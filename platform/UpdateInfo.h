#pragma once
// The update check's product values, and what a downloaded reply means: the reply is an INI text
// with [Update] version and URL, compared with the program's own version. No network here: the
// editor's dialog and pellucidart-cli fetch the text and both judge it through JudgeUpdateReply.
#include <cstddef>
#include <string>
#include <string_view>

#include "ProductVersion.h"

namespace pa {

inline constexpr const char* kBuiltInVersion = kProductVersion;
// Where the update information is asked for, unless PELLUCIDART_UPDATE_URL names another address.
inline constexpr const char* kUpdateInfoAddress = "http://update.pellucidart.example/photo/update.ini";
// The line the update dialog shows under its progress text for the built-in address.
inline constexpr const char* kUpdateInfoLabel = "Asking the Pellucidart web site";
inline constexpr const char* kUpdateAddressVariable = "PELLUCIDART_UPDATE_URL";
// A longer reply is no update information: refused without reading on.
inline constexpr std::size_t kMaxUpdateReplyBytes = 64 * 1024;

inline constexpr const char* kFailToConnect = "Fail to connect Internet.\rPlease try later!";
inline constexpr const char* kFailToGetInfo = "Fail to get update informate\rPlease try later!";
inline constexpr const char* kLatestVersion = "This is the lastest version!\rThank you for your support!";
inline constexpr const char* kNewVersionCaption = "Find a new version";
inline constexpr const char* kNotAWebAddress =
    "The download address of the new version is not a web address.\rNothing was opened.";

struct UpdateInfo {
    std::string version;  // [Update] version, empty when missing
    std::string url;      // [Update] URL, empty when missing
};

// Reads [Update] version and URL from a downloaded reply by the settings files' INI rules.
UpdateInfo ParseUpdateInfo(std::string_view text);

// Versions compare as dotted decimal numbers, a missing part counting as 0. A version that is empty
// or not made of dotted digits is never newer.
bool IsNewerVersion(std::string_view version, std::string_view current = kBuiltInVersion);

// An absolute http or https address with a host, and nothing a browser could take for an option
// or a local file: the only kind of text handed to the desktop's opener.
bool IsWebAddress(std::string_view text);

// The question that offers the download.
std::string NewVersionQuestion(std::string_view version);

struct UpdateVerdict {
    enum class Kind {
        Latest,       // not newer: the "lastest version" box
        Silent,       // newer, but no download address: nothing is shown
        Offer,        // newer, with a web address: the download question
        RefusedUrl,   // newer, but the address is no web address: an error box, nothing opened
        RefusedBody,  // the reply is larger than kMaxUpdateReplyBytes: a failed download
    };
    Kind kind = Kind::Latest;
    std::string version;  // as the reply gave it
    std::string url;      // trimmed
};

// What a complete downloaded reply means for the user.
UpdateVerdict JudgeUpdateReply(std::string_view body);

// The verdict as pellucidart-cli prints it: latest, silent, offer URL, refused-url or refused-body.
std::string VerdictLine(const UpdateVerdict& verdict);

}  // namespace pa
