#include "IniFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "files/FileIO.h"

namespace pa::platform {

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
    const std::string bytes = text.Text();
    try {
        WriteFileAtomically(file, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    } catch (const std::exception& e) {
        throw IniWriteError(e.what());
    }
}

}  // namespace pa::platform
