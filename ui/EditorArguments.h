#pragma once
// The editor's command line: the picture to open, as a file manager's "Open With" names it, and a
// file to keep a picture of the window in once it has started (for documentation and checks).
#include <QStringList>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pa {

struct EditorArguments {
    std::optional<std::filesystem::path> picture;  // absolute
    std::optional<std::filesystem::path> screenshot;
};

// Reads the program's arguments (the program name first); Qt's own options are gone by then.
// `native` holds the same arguments as the program received them (argv), whose bytes the paths
// keep: a file name need not be UTF-8. Wrong usage prints the usage and ends the program with
// status 2; --help and --version answer and end it with status 0.
EditorArguments ParseEditorArguments(const QStringList& arguments,
                                     const std::vector<std::string>& native = {});

// True when the arguments ask only for the version or the help, which the editor answers from a
// terminal without a display (--help-all lists the toolkit's options too, and needs the toolkit).
bool AnswersWithoutWindow(int argc, char** argv);

// The positional argument as the window opens it: a local file name (`native`, its bytes as given,
// when known) or a file: address, made absolute against the current folder.
std::filesystem::path PictureArgument(const QString& argument, const std::string& native = {});

}  // namespace pa
