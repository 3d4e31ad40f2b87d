#pragma once
// Keeps a test away from the real user's desktop: a home, settings, data and cache folder of its
// own, settings in a key file there, no session bus, no display and no proxy, until the sandbox
// goes and the environment is as before. The desktop and the folders put first on PATH are chosen
// by the test.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "Fixtures.h"

namespace pa::test {

class DesktopSandbox {
  public:
    DesktopSandbox();
    ~DesktopSandbox();
    DesktopSandbox(const DesktopSandbox&) = delete;
    DesktopSandbox& operator=(const DesktopSandbox&) = delete;

    const std::filesystem::path& Home() const { return dir_.Path(); }
    std::filesystem::path DataHome() const { return Home() / "data"; }
    std::filesystem::path ConfigHome() const { return Home() / "config"; }
    std::filesystem::path Bin() const { return Home() / "bin"; }  // first on PATH
    std::filesystem::path Log() const { return Home() / "calls.log"; }

    // Sets a variable for the rest of the test (nothing: unset); the sandbox restores it.
    void Set(const std::string& name, std::optional<std::string> value);
    // A stand-in program in Bin() that appends its name and each argument (one a line, then a
    // blank line) to Log(), prints `output` and exits with `status`.
    void StandIn(const std::string& program, const std::string& output = {}, int status = 0);
    // What the stand-ins were called with: one call per entry, program first.
    std::vector<std::vector<std::string>> Calls() const;

  private:
    TempDir dir_;
    std::map<std::string, std::optional<std::string>> saved_;
};

// A key of a settings schema as `gsettings get` prints it, without the line end.
std::string GSettingsGet(const std::string& schema, const std::string& key);
// A string value as gsettings prints it: in single quotes.
std::string GSettingsQuoted(const std::string& text);

}  // namespace pa::test
