/*
 * Reads profile files with a size cap and writes them through an all-or-nothing file write.
 * ReadRegularFile opens without blocking, refuses anything but a regular file and reads at most
 * one byte past its limit. ReadTextFile turns its exceptions into nothing, and
 * ProfileFromFileBytes reads an oversized result as an empty profile. ReadIniFile chains these in
 * that order. WriteIniFile turns the profile into text and rethrows any failure as IniWriteError.
 */
#include "IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "files/FileIO.h"

namespace pa::platform {

namespace {

// Owns one open descriptor and closes it when it goes out of scope, so each early Fail still
// closes the file; copying is deleted so it is never closed twice.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

  private:
    int fd_;
};

[[noreturn]] void Fail(int error) {
    throw std::system_error(error, std::generic_category());
}

}  // namespace

std::string ReadRegularFile(const std::filesystem::path& file, std::size_t limit) {
    // Non-blocking, so that a named pipe is refused below instead of waiting for a writer.
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) Fail(errno);
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) Fail(errno);
    if (S_ISDIR(info.st_mode)) Fail(EISDIR);
    if (!S_ISREG(info.st_mode)) Fail(ENODEV);
    // One byte past the limit tells the caller the file is too long: with a limit of 65536, a
    // 65537-byte result means the file passed it.
    const std::size_t wanted = limit + 1;
    std::string bytes;
    char buffer[65536];
    while (bytes.size() < wanted) {
        // Each read asks for at most a buffer's worth and never more than the bytes still wanted.
        const ssize_t n = ::read(fd.Get(), buffer, std::min(sizeof buffer, wanted - bytes.size()));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) Fail(errno);
        if (n == 0) break;
        bytes.append(buffer, std::size_t(n));
    }
    return bytes;
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& file) {
    try {
        return ReadRegularFile(file, kIniFileLimit);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

IniText ProfileFromFileBytes(std::string_view bytes) {
    // ReadTextFile hands over up to kIniFileLimit + 1 bytes, so exactly that many marks a file
    // past the cap.
    if (bytes.size() > kIniFileLimit) return {};
    return IniText(bytes);
}

IniText ReadIniFile(const std::filesystem::path& file) {
    try {
        if (auto bytes = ReadTextFile(file)) return ProfileFromFileBytes(*bytes);
    } catch (const std::exception&) {
        // Out of memory: the profile reads as empty.
    }
    return {};
}

void WriteIniFile(const std::filesystem::path& file, const IniText& text) {
    const std::string bytes = text.Text();
    try {
        WriteFileAtomically(file, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    } catch (const std::exception& e) {
        // Any failure of the write comes out as IniWriteError carrying the original message.
        throw IniWriteError(e.what());
    }
}

}  // namespace pa::platform
