#pragma once
// Runs the desktop's command-line tools (gsettings, xfconf-query, ...) with an argument list, never
// through a shell, and waits for them. The runner can be replaced, so tests record the calls and
// answer them.
#include <functional>
#include <string>
#include <vector>

namespace pa::platform {

struct ProgramCall {
    std::string program;  // a name looked up on PATH
    std::vector<std::string> arguments;
    bool operator==(const ProgramCall&) const = default;
};

struct ProgramResult {
    bool started = false;  // false when the program is not installed or could not start
    int exitCode = -1;     // -1 when it crashed or ran out of time
    std::string output;    // standard output
    std::string errors;    // standard error
    bool Succeeded() const { return started && exitCode == 0; }
};

using ProgramRunner = std::function<ProgramResult(const ProgramCall&)>;

// Installs a runner and returns the one it replaces; an empty one restores the real one.
ProgramRunner SetProgramRunner(ProgramRunner runner);

ProgramResult RunProgram(const ProgramCall& call);

}  // namespace pa::platform
