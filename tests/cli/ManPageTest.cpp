// The manual pages and the shell completion against the programs: every subcommand and option a
// program prints in its usage is named in its page and offered by the completion, and neither names
// one the program does not know. Both programs print the one product version.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "ProductVersion.h"

namespace pa {
namespace {

namespace fs = std::filesystem;
using Options = std::set<std::string>;

struct Answer {
    int status;
    std::string out, err;
};

using test::Slurp;

// Runs a program of the build with no display to reach (--help and --version must not need one),
// or with the toolkit's offscreen platform when `display` says so.
Answer Exec(const std::string& program, const std::string& args, const fs::path& scratch,
            bool display = false) {
    const char* bin = std::getenv("PA_BIN_DIR");
    if (!bin) ADD_FAILURE() << "PA_BIN_DIR names the folder of the programs";
    const fs::path out = scratch / "stdout", err = scratch / "stderr";
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") +
                                (display ? "QT_QPA_PLATFORM=offscreen '" : "'") +
                                (fs::path(bin ? bin : ".") / program).string() + "' " + args + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A roff source line as the reader sees its words: font changes gone, escaped hyphens plain.
std::string Plain(std::string line) {
    line = std::regex_replace(line, std::regex(R"(\\f[BIRP])"), "");
    line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
    return line;
}

Options OptionsIn(const std::string& text) {
    static const std::regex option(R"((^|[\s\[|,"])(--?[a-z][a-z-]*))");
    Options found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        found.insert((*it)[2]);
    return found;
}

struct Page {
    std::vector<std::string> synopsis;  // plain lines of the SYNOPSIS section
    Options described;                  // the options of the OPTIONS section's entries
    std::set<std::string> exitCodes;    // the entries of EXIT STATUS
    std::set<std::string> sections;
};

Page ReadPage(const fs::path& source) {
    Page page;
    std::string section, previous;
    for (const std::string& raw : Lines(Slurp(source))) {
        const std::string line = Plain(raw);
        if (line.starts_with(".SH ")) {
            section = line.substr(4);
            page.sections.insert(section);
        } else if (section == "SYNOPSIS" && !line.starts_with(".")) {
            page.synopsis.push_back(line);
        } else if (previous == ".TP" && section == "OPTIONS") {
            const Options named = OptionsIn(line.substr(line.find(' ') + 1));
            page.described.insert(named.begin(), named.end());
        } else if (previous == ".TP" && section == "EXIT STATUS") {
            page.exitCodes.insert(line.substr(line.find(' ') + 1));
        }
        previous = line;
    }
    return page;
}

std::string Joined(const Options& options) {
    std::string text;
    for (const std::string& o : options) text += o + " ";
    return text;
}

class ManPage : public ::testing::Test {
  protected:
    test::TempDir dir_;
};

// The options of each subcommand as pellucidart-cli --help lists them.
std::map<std::string, Options> UsageOfTheTool(const fs::path& scratch) {
    const Answer help = Exec("pellucidart-cli", "--help", scratch);
    EXPECT_EQ(help.status, 0);
    std::map<std::string, Options> usage;
    for (const std::string& line : Lines(help.out)) {
        static const std::regex form(R"(usage: pellucidart-cli (\S+) (.*))");
        std::smatch m;
        EXPECT_TRUE(std::regex_match(line, m, form)) << line;
        if (!m.empty()) usage[m[1]] = OptionsIn(m[2]);
    }
    EXPECT_EQ(usage.size(), 10u);
    return usage;
}

TEST_F(ManPage, TheCommandLineToolsPageNamesEverySubcommandAndOptionOfItsUsage) {
    const std::map<std::string, Options> usage = UsageOfTheTool(dir_.Path());
    ASSERT_FALSE(usage.empty());

    const Page page = ReadPage(fs::path(PA_MAN_DIR) / "pellucidart-cli.1");
    std::map<std::string, Options> synopsis;
    for (const std::string& line : page.synopsis) {
        static const std::regex form(R"(pellucidart-cli ([a-z][a-z-]*)\b(.*))");
        std::smatch m;
        if (std::regex_match(line, m, form)) synopsis[m[1]] = OptionsIn(m[2]);
    }
    Options known = {"--help", "-h", "--version"};
    for (const auto& [name, options] : usage) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(synopsis.contains(name)) << "the page's synopsis lacks the subcommand";
        EXPECT_EQ(Joined(synopsis[name]), Joined(options)) << "the page's synopsis against the usage";
        known.insert(options.begin(), options.end());
    }
    EXPECT_EQ(synopsis.size(), usage.size()) << "the page names a subcommand the program does not know";
    for (const std::string& o : known) EXPECT_TRUE(page.described.contains(o)) << o << " is not described";
    for (const std::string& o : page.described)
        EXPECT_TRUE(known.contains(o)) << o << " is described but unknown";
    EXPECT_EQ(page.exitCodes, (std::set<std::string>{"0", "1", "2"}));
    for (const char* section : {"ENVIRONMENT", "FILES"})
        EXPECT_TRUE(page.sections.contains(section)) << section;
}

TEST_F(ManPage, TheEditorsPageNamesTheOptionsOfItsHelp) {
    const Answer help = Exec("pellucidart", "--help", dir_.Path());
    ASSERT_EQ(help.status, 0) << help.err;
    Options printed;
    bool inOptions = false;
    for (const std::string& line : Lines(help.out)) {
        if (line == "Options:")
            inOptions = true;
        else if (line.empty())
            inOptions = false;
        else if (inOptions) {
            // "  -h, --help     Displays help...": the options stand before the first wide gap.
            const Options named = OptionsIn(line.substr(0, line.find("  ", 2)));
            printed.insert(named.begin(), named.end());
        }
    }
    EXPECT_EQ(Joined(printed), "--help --help-all --screenshot --version -h -v ");

    const Page page = ReadPage(fs::path(PA_MAN_DIR) / "pellucidart.1");
    EXPECT_EQ(Joined(page.described), Joined(printed));
    Options synopsis;
    for (const std::string& line : page.synopsis) {
        const Options named = OptionsIn(line);
        synopsis.insert(named.begin(), named.end());
    }
    for (const std::string& o : synopsis)
        EXPECT_TRUE(printed.contains(o)) << o << " in the synopsis is unknown";
    EXPECT_EQ(page.exitCodes, (std::set<std::string>{"0", "1", "2"}));
    for (const char* section : {"ENVIRONMENT", "FILES"})
        EXPECT_TRUE(page.sections.contains(section)) << section;
}

// The shell completion offers every subcommand, and for each exactly the options of its usage.
TEST_F(ManPage, TheCompletionOffersTheSubcommandsAndOptionsOfTheUsage) {
    const std::map<std::string, Options> usage = UsageOfTheTool(dir_.Path());
    ASSERT_FALSE(usage.empty());
    const std::string script = Slurp(PA_COMPLETION);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(script, m, std::regex(R"(local commands='([^']*)')")));
    std::set<std::string> commands;
    std::istringstream words(m[1].str());
    for (std::string w; words >> w;) commands.insert(w);
    std::map<std::string, Options> offered;
    static const std::regex entry(R"(\n\s*([a-z-]+)\) options='([^']*)')");
    for (auto it = std::sregex_iterator(script.begin(), script.end(), entry); it != std::sregex_iterator();
         ++it)
        offered[(*it)[1]] = OptionsIn((*it)[2]);
    for (const auto& [name, options] : usage) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(commands.contains(name));
        EXPECT_EQ(Joined(offered[name]), Joined(options));
    }
    EXPECT_EQ(commands.size(), usage.size());
}

// Both programs answer --version from a terminal without a display, with the product's version.
TEST_F(ManPage, BothProgramsPrintTheProductVersion) {
    for (const char* program : {"pellucidart", "pellucidart-cli"}) {
        SCOPED_TRACE(program);
        const Answer version = Exec(program, "--version", dir_.Path());
        EXPECT_EQ(version.status, 0) << version.err;
        EXPECT_EQ(version.out, std::string(program) + " " + kProductVersion + "\n");
        EXPECT_EQ(version.err, "");
    }
    EXPECT_STREQ(kProductVersion, "2007.1.40");
    const Answer wrong = Exec("pellucidart", "--no-such-option", dir_.Path(), true);
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("no-such-option"), std::string::npos) << wrong.err;
}

}  // namespace
}  // namespace pa
