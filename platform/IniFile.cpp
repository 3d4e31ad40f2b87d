#include "IniFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace pa::platform {

namespace {

// Closes a descriptor and, unless released, removes the temporary file behind it.
class TempFile {
  public:
    explicit TempFile(const std::filesystem::path& target) : path_(target.string() + ".XXXXXX") {
        fd_ = ::mkstemp(path_.data());
        if (fd_ < 0) path_.clear();
    }
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool Ok() const { return fd_ >= 0; }
    bool WriteAll(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            bytes.remove_prefix(std::size_t(n));
        }
        return true;
    }
    bool SyncAndClose() {
        const bool synced = ::fsync(fd_) == 0;
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        return synced && closed;
    }
    bool RenameTo(const std::filesystem::path& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0) return false;
        path_.clear();
        return true;
    }

  private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace

std::optional<std::string> ReadTextFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    bool ok = true;
    while (bytes.size() < kIniFileLimit) {
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, kIniFileLimit - bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        bytes.append(buffer, std::size_t(n));
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return bytes;
}

IniText ReadIniFile(const std::filesystem::path& file) {
    try {
        if (auto bytes = ReadTextFile(file)) return IniText(*bytes);
    } catch (const std::exception&) {
        // Out of memory on a pathological file: the profile reads as empty.
    }
    return {};
}

void WriteIniFile(const std::filesystem::path& file, const IniText& text) {
    TempFile temp(file);
    if (!temp.Ok() || !temp.WriteAll(text.Text()) || !temp.SyncAndClose() || !temp.RenameTo(file))
        throw IniWriteError("cannot write " + file.string());
}

std::filesystem::path UserConfigFolder() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !home[0])
        if (const passwd* user = ::getpwuid(::getuid())) home = user->pw_dir;
    return std::filesystem::path(home ? home : "/") / ".config";
}

}  // namespace pa::platform
