// update-info: judges a downloaded update reply read from a file, as the update dialog would.
// update-check: fetches the update information through the system's proxy and judges it.
// Both print one line: latest, silent, offer URL, refused-url or refused-body.
#include <QCoreApplication>
#include <cstring>
#include <iostream>
#include <system_error>

#include "Command.h"
#include "files/PictureError.h"
#include "platform/HttpFetch.h"
#include "platform/IniFile.h"
#include "platform/UpdateCheck.h"
#include "platform/UpdateInfo.h"

namespace pa::cli {

namespace {

// At most one byte past the cap, so a huge file is refused without being read whole; only a regular
// file is read, so a pipe or device cannot keep the command waiting.
std::string ReadCapped(const std::string& path) {
    try {
        return platform::ReadRegularFile(path, kMaxUpdateReplyBytes);
    } catch (const std::system_error& e) {
        throw std::runtime_error(CannotOpenMessage(path, std::strerror(e.code().value())));
    }
}

int UpdateInfo(const std::vector<std::string>& args) {
    const Arguments a(args, {}, 1);
    std::cout << VerdictLine(JudgeUpdateReply(ReadCapped(a.Positional(0)))) << "\n";
    return 0;
}

int UpdateCheck(const std::vector<std::string>& args) {
    const Arguments a(args, {"--url"}, 0);
    const std::string address = a.Option("--url").value_or(platform::UpdateInfoAddress());
    int argc = 1;
    char name[] = "pellucidart-cli";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const platform::UpdateOutcome outcome =
        platform::JudgeFetch(platform::FetchAndWait(platform::UpdateRequest(address)));
    if (!outcome.connected) {
        std::cerr << ForTerminal(kFailToConnect) << "\n";
        return 1;
    }
    std::cout << VerdictLine(outcome.verdict) << "\n";
    return 0;
}

}  // namespace

extern const Command kUpdateInfoCommand{"update-info", "FILE", UpdateInfo};
extern const Command kUpdateCheckCommand{"update-check", "[--url URL]", UpdateCheck};

}  // namespace pa::cli
