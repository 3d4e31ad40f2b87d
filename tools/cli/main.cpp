// pellucidart-cli: the picture engine without a window, for scripts, tests and benchmarks.
// Exit status: 0 success, 1 failure (the program's message on stderr), 2 wrong usage.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <ostream>

#include "Command.h"
#include "Interrupts.h"
#include "ProductVersion.h"
#include "files/PictureError.h"

namespace pa::cli {
extern const Command kRenderCommand;
extern const Command kReplayCommand;
extern const Command kTemplateCommand;
extern const Command kSheetCommand;
extern const Command kSettingsCommand;
extern const Command kPrintCommand;
extern const Command kUpdateInfoCommand;
extern const Command kUpdateCheckCommand;
extern const Command kWallpaperCommand;
extern const Command kBatchCommand;
}  // namespace pa::cli

namespace {

using pa::cli::Command;

const Command* const kCommands[] = {&pa::cli::kRenderCommand,     &pa::cli::kReplayCommand,
                                    &pa::cli::kTemplateCommand,   &pa::cli::kSheetCommand,
                                    &pa::cli::kSettingsCommand,   &pa::cli::kPrintCommand,
                                    &pa::cli::kUpdateInfoCommand, &pa::cli::kUpdateCheckCommand,
                                    &pa::cli::kWallpaperCommand,  &pa::cli::kBatchCommand};

void ListUsage(std::ostream& out) {
    for (const Command* c : kCommands) out << "usage: pellucidart-cli " << c->name << " " << c->usage << "\n";
}

int Usage(const char* problem) {
    if (problem) std::cerr << "pellucidart-cli: " << problem << "\n";
    ListUsage(std::cerr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write fails with "File too large" and the writer cleans up, instead
    // of the signal ending the program with its temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc < 2) return Usage(nullptr);
    // Asked for, the list is the answer rather than a complaint.
    if (argc == 2 &&
        (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "help"))) {
        ListUsage(std::cout);
        return 0;
    }
    if (argc == 2 && !std::strcmp(argv[1], "--version")) {
        std::cout << "pellucidart-cli " << pa::kProductVersion << "\n";
        return 0;
    }
    for (const Command* c : kCommands) {
        if (std::strcmp(argv[1], c->name) != 0) continue;
        try {
            return c->run(std::vector<std::string>(argv + 2, argv + argc));
        } catch (const pa::cli::UsageError& e) {
            std::cerr << "pellucidart-cli " << c->name << ": " << e.what() << "\n"
                      << "usage: pellucidart-cli " << c->name << " " << c->usage << "\n";
            return 2;
        } catch (const pa::cli::Interrupted& i) {
            // Cleaned up: now end as the signal would have ended us, so a calling shell stops too.
            std::signal(i.signal, SIG_DFL);
            std::raise(i.signal);
            return 128 + i.signal;
        } catch (const std::exception& e) {
            // A message's line breaks are carriage returns, which a terminal would print over.
            std::cerr << pa::cli::ForTerminal(pa::ErrorText(e)) << "\n";
            return 1;
        }
    }
    return Usage("unknown command");
}
