/*
 * Isolates a test from the user's desktop by pointing HOME and the XDG folders into a temporary
 * directory. When the sandbox is destroyed, it restores every environment variable it touched. Set
 * records each variable's value before its first change in saved_, which the destructor writes
 * back. StandIn writes shell scripts into the sandbox's bin folder that log each call to a file,
 * and Calls reads that log back.
 */
#include "DesktopSandbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "platform/ProgramRunner.h"

namespace pa::test {

DesktopSandbox::DesktopSandbox() {
    // The folders must exist before the variables point at them.
    for (const auto& folder : {DataHome(), ConfigHome(), Bin(), Home() / "cache"})
        std::filesystem::create_directories(folder);
    Set("HOME", Home().string());
    Set("XDG_DATA_HOME", DataHome().string());
    Set("XDG_CONFIG_HOME", ConfigHome().string());
    Set("XDG_CACHE_HOME", (Home() / "cache").string());
    // Settings go to a key file inside the sandbox. The session bus address names a socket in the
    // home that the sandbox never creates.
    Set("GSETTINGS_BACKEND", "keyfile");
    Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (Home() / "no-bus").string());
    // Unsets each of these, so no display, desktop or proxy from the outer session reaches the
    // test.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP",
                             "DESKTOP_SESSION", "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                             "all_proxy", "ALL_PROXY", "PELLUCIDART_UPDATE_URL"})
        Set(name, std::nullopt);
    const char* path = std::getenv("PATH");
    Set("PATH", Bin().string() + ":" + (path ? path : "/usr/bin:/bin"));
}

DesktopSandbox::~DesktopSandbox() {
    // Writes back the values taken before each variable's first change, and unsets again those
    // that were unset.
    for (const auto& [name, value] : saved_) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
}

void DesktopSandbox::Set(const std::string& name, std::optional<std::string> value) {
    // Only the first change saves, so later calls for the same name still restore the value from
    // before the sandbox.
    if (!saved_.count(name)) {
        const char* old = std::getenv(name.c_str());
        saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
}

void DesktopSandbox::StandIn(const std::string& program, const std::string& output, int status) {
    const std::filesystem::path script = Bin() / program;
    std::ofstream out(script);
    // The script appends its own name, each argument on a line of its own, and then a blank line
    // to the log. The log path is single-quoted inside the script.
    out << "#!/bin/sh\n"
        << "{ printf '%s\\n' \"$(basename \"$0\")\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo; "
           "} >> '"
        << Log().string() << "'\n";
    // The quoted heredoc delimiter prints the output as written, without shell expansion.
    if (!output.empty()) out << "cat <<'END_OF_OUTPUT'\n" << output << "\nEND_OF_OUTPUT\n";
    out << "exit " << status << "\n";
    // Closing first flushes the whole script before it is made executable.
    out.close();
    ::chmod(script.c_str(), 0755);
}

std::vector<std::vector<std::string>> DesktopSandbox::Calls() const {
    std::vector<std::vector<std::string>> calls;
    std::ifstream in(Log());
    std::vector<std::string> call;
    for (std::string line; std::getline(in, line);) {
        // A blank line ends a call; a call with no lines is not kept.
        if (line.empty()) {
            if (!call.empty()) calls.push_back(call);
            call.clear();
        } else {
            call.push_back(line);
        }
    }
    return calls;
}

std::string GSettingsGet(const std::string& schema, const std::string& key) {
    const platform::ProgramResult result = platform::RunProgram({"gsettings", {"get", schema, key}});
    // A failing gsettings fails the test but still returns whatever it printed.
    EXPECT_TRUE(result.Succeeded()) << result.errors;
    std::string value = result.output;
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

std::string GSettingsQuoted(const std::string& text) {
    return "'" + text + "'";
}

}  // namespace pa::test
