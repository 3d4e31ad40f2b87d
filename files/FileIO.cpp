#include "FileIO.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "PictureError.h"

namespace pa {

namespace {

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    int Close() {
        const int result = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

std::string Reason(int error) {
    return std::strerror(error);
}

// Some file systems lack the kernel's no-replace rename; a hard link refuses an existing name too.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (::link(from.c_str(), to.c_str()) != 0) return -1;
    ::unlink(from.c_str());
    return 0;
}

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path) {
    const auto fail = [&](int error) {
        return PictureError(CannotOpenMessage(path.string(), Reason(error)));
    };
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) throw fail(errno);
    // A folder opens like a file, and its size from lseek is meaningless.
    struct stat info {};
    if (::fstat(file.Get(), &info) == 0 && S_ISDIR(info.st_mode)) throw fail(EISDIR);
    std::vector<std::uint8_t> bytes;
    try {
        const off_t size = ::lseek(file.Get(), 0, SEEK_END);
        if (size < 0 || ::lseek(file.Get(), 0, SEEK_SET) < 0) throw fail(errno);
        bytes.resize(std::size_t(size));
    } catch (const std::bad_alloc&) {
        throw fail(ENOMEM);
    } catch (const std::length_error&) {
        throw fail(EFBIG);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw fail(errno);
        if (n == 0) break;  // the file shrank while we read it
        done += std::size_t(n);
    }
    bytes.resize(done);
    return bytes;
}

void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         ExistingFile existing) {
    static std::atomic<unsigned> counter{0};
    const auto fail = [&](int error) {
        return PictureError(CannotCreateMessage(path.string(), Reason(error)));
    };
    std::filesystem::path temporary = path;
    temporary += ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";

    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.Get() < 0) throw fail(errno);
    const auto discard = [&](int error) {
        file.Close();
        ::unlink(temporary.c_str());
        return fail(error);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(file.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw discard(n < 0 ? errno : EIO);
        done += std::size_t(n);
    }
    if (::fsync(file.Get()) != 0 && errno != EINVAL) throw discard(errno);
    if (file.Close() != 0) throw discard(errno);
    // Keeping an existing file needs the check and the rename in one step: a file that appears
    // in between (another run writing the same folder) is never replaced.
    const int renamed = existing == ExistingFile::Replace ? ::rename(temporary.c_str(), path.c_str())
                                                          : RenameNoReplace(temporary, path);
    if (renamed != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        if (error == EEXIST) throw FileExistsError(CannotCreateMessage(path.string(), Reason(error)));
        throw fail(error);
    }
}

}  // namespace pa
