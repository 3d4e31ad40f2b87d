// The tool stopped from outside while it writes: by Ctrl+C or SIGTERM, and by a limit on the size of
// the files it may write. Whatever stops it, nothing half-written is left behind.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "Fixtures.h"
#include "files/BmpCodec.h"
#include "files/FileIO.h"
#include "files/TemplateFile.h"

namespace pa {
namespace {

namespace fs = std::filesystem;

using test::Slurp;
using test::Temporaries;

// Watches a folder for a temporary file to be made in it, so a signal can be sent the moment a
// write begins.
class TemporaryWatch {
  public:
    explicit TemporaryWatch(const fs::path& folder) : fd_(::inotify_init1(IN_CLOEXEC)) {
        ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE);
    }
    ~TemporaryWatch() { ::close(fd_); }
    TemporaryWatch(const TemporaryWatch&) = delete;
    TemporaryWatch& operator=(const TemporaryWatch&) = delete;
    // Whether a temporary appeared within a minute.
    bool Wait() {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, 60000) <= 0) return false;
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) return false;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && std::string(event->name).find(".~") != std::string::npos) return true;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

  private:
    int fd_;
};

// One run of the tool as a child process of its own, so the test can signal it.
class Child {
  public:
    Child(const fs::path& program, const std::vector<std::string>& args, const fs::path& dataHome,
          const fs::path& errFile, rlim_t fileSizeLimit = RLIM_INFINITY) {
        pid_ = ::fork();
        if (pid_ != 0) return;
        if (fileSizeLimit != RLIM_INFINITY) {
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        // The wallpaper goes into a folder of the test's, and no desktop is reached.
        ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        ::unsetenv("XDG_CURRENT_DESKTOP");
        ::unsetenv("DESKTOP_SESSION");
        ::unsetenv("DISPLAY");
        std::freopen("/dev/null", "w", stdout);
        std::freopen(errFile.c_str(), "w", stderr);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    // The raw wait status, once the child has ended.
    int Wait() {
        if (!finished_ && ::waitpid(pid_, &status_, 0) == pid_) finished_ = true;
        return status_;
    }
    void Signal(int signal) { ::kill(pid_, signal); }

  private:
    pid_t pid_ = -1;
    bool finished_ = false;
    int status_ = 0;
};

class Interrupts : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* bin = std::getenv("PA_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        cli_ = fs::path(bin) / "pellucidart-cli";
        test::WriteBytes(TemplatePath(dir_.Path(), 1, 0),
                         ScrambleTemplate(EncodeBmp24(test::MakeGradient(3, 2)), 0x2010));
        fs::create_directories(out_);
        fs::create_directories(data_ / "Pellucidart Photo");
    }

    struct Command {
        const char* name;
        std::vector<std::string> args;
        fs::path folder;  // where its output is written
    };
    // Every command that writes one output file, over a picture large enough to write for a while.
    std::vector<Command> Commands(const fs::path& input) const {
        const std::string app = dir_.Path().string(), in = input.string();
        return {
            {"render",
             {"render", in, (out_ / "out.bmp").string(), "--kind", "1", "--variant", "0", "--app-dir", app},
             out_},
            {"replay",
             {"replay", in, (out_ / "out.bmp").string(), "--step", "1,0,-1,0", "--app-dir", app},
             out_},
            {"print", {"print", in, (out_ / "out.pdf").string(), "--app-dir", app}, out_},
            {"wallpaper",
             {"wallpaper", in, "--style", "center", "--app-dir", app},
             data_ / "Pellucidart Photo"},
        };
    }

    test::TempDir dir_;
    fs::path cli_, out_ = dir_.Path() / "out", data_ = dir_.Path() / "data", err_ = dir_.Path() / "stderr";
};

// Ctrl+C or SIGTERM while the output is being written: the tool cleans up, then ends by that
// signal, as a shell expects of an interrupted program.
TEST_F(Interrupts, ASignalWhileWritingLeavesNoTemporary) {
    const fs::path input = dir_.Path() / "in.bmp";
    test::WriteBytes(input, EncodeBmp24(test::MakeGradient(3000, 2000)));  // 18 MB to write
    for (const Command& command : Commands(input)) {
        for (const int signal : {SIGINT, SIGTERM}) {
            SCOPED_TRACE(std::string(command.name) + (signal == SIGINT ? " SIGINT" : " SIGTERM"));
            // The moment the temporary file appears, the write is under way. A busy machine may let
            // the write end before the signal lands: then the run is tried again.
            int status = 0;
            for (int attempt = 0; attempt < 5; ++attempt) {
                TemporaryWatch watch(command.folder);
                Child child(cli_, command.args, data_, err_);
                const bool seen = watch.Wait();
                if (seen) child.Signal(signal);
                status = child.Wait();
                ASSERT_TRUE(seen) << "the write was never seen under way: " << Slurp(err_);
                if (!WIFEXITED(status)) break;
            }
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
                << "status " << status << ": " << Slurp(err_);
            EXPECT_EQ(Temporaries(command.folder), std::vector<std::string>{});
            fs::remove_all(command.folder);
            fs::create_directories(command.folder);
        }
    }
}

// Past a file-size limit the write fails with the system's words and exit status 1, instead of the
// limit's signal ending the tool with its temporary file left.
TEST_F(Interrupts, AFileSizeLimitIsAFailedWrite) {
    const fs::path input = dir_.Path() / "in.bmp";
    test::WriteBytes(input,
                     EncodeBmp24(test::MakeNoise(600, 400, 5)));  // every output is larger than the limit
    constexpr rlim_t kLimit = 200 * 1024;
    for (const Command& command : Commands(input)) {
        SCOPED_TRACE(command.name);
        Child child(cli_, command.args, data_, err_, kLimit);
        const int status = child.Wait();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(Slurp(err_).find("File too large"), std::string::npos) << Slurp(err_);
        EXPECT_EQ(Temporaries(command.folder), std::vector<std::string>{});
        for (const auto& entry : fs::recursive_directory_iterator(command.folder))
            EXPECT_FALSE(entry.is_regular_file()) << "left behind: " << entry.path();
    }
}

}  // namespace
}  // namespace pa
