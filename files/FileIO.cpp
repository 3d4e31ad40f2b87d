#include "FileIO.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "PictureError.h"

namespace pa {

namespace {

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }

  private:
    int fd_;
};

std::string Reason(int error) {
    return std::strerror(error);
}

// The kernel's limit on links followed in one lookup.
constexpr int kMaxLinkHops = 40;

// Whether the kernel's rule for protected links lets this user follow `link` inside `folder`: in a
// folder that is sticky and writable by all (such as /tmp) only a link of the user's own or of the
// folder's owner is followed, so no other user can point our output at a file of ours.
bool MayFollowLink(const struct stat& link, const struct stat& folder) {
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// The file a write to `path` should replace: symbolic links followed as opening the path would
// follow them, also a dangling one, whose target is created. Sets `error` (ELOOP for a loop or too
// long a chain, EACCES for a link the protected-links rule would not follow) and returns nothing
// when the path cannot be written through.
std::filesystem::path FollowLinks(const std::filesystem::path& path, int& error) {
    std::filesystem::path target = path;
    for (int hops = 0;; ++hops) {
        struct stat link {};
        if (::lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return target;
        if (hops == kMaxLinkHops) {
            error = ELOOP;
            return {};
        }
        const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
        struct stat folderInfo {};
        if (::stat(folder.c_str(), &folderInfo) != 0) {
            error = errno;
            return {};
        }
        if (!MayFollowLink(link, folderInfo)) {
            error = EACCES;
            return {};
        }
        std::error_code failed;
        const std::filesystem::path next = std::filesystem::read_symlink(target, failed);
        if (failed) {
            error = failed.value();
            return {};
        }
        target = next.is_absolute() ? next : folder / next;
    }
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
    // Non-blocking, so that a named pipe is refused below instead of waiting for a writer.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) throw fail(errno);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) throw fail(errno);
    // A folder reports a size of its own (2^63 - 1 on some file systems): never trust it.
    if (S_ISDIR(info.st_mode)) throw fail(EISDIR);
    if (!S_ISREG(info.st_mode)) throw fail(ENODEV);
    if (info.st_size < 0 || std::uint64_t(info.st_size) > kMaxFileBytes) throw fail(EFBIG);
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(std::size_t(info.st_size));
    } catch (const std::bad_alloc&) {
        throw fail(ENOMEM);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) throw fail(errno);
        if (n == 0) break;  // the file shrank while we read it
        done += std::size_t(n);
    }
    bytes.resize(done);
    return bytes;
}

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& path) : path_(path) {
    int error = 0;
    target_ = FollowLinks(path, error);
    if (error != 0) throw PictureError(CannotCreateMessage(path_.string(), Reason(error)));
    // A device or a pipe cannot be replaced by a file: the bytes go straight into it, as a
    // redirection would send them, and its errors (a full device) are the write's.
    struct stat existing {};
    if (::stat(target_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode)) {
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) throw PictureError(CannotCreateMessage(path_.string(), Reason(errno)));
        direct_ = true;
        return;
    }
    static std::atomic<unsigned> counter{0};
    temporary_ = target_;
    temporary_ += ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        temporary_.clear();
        throw PictureError(CannotCreateMessage(path_.string(), Reason(errno)));
    }
}

AtomicFileWriter::~AtomicFileWriter() {
    Abandon();
}

void AtomicFileWriter::Abandon() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

void AtomicFileWriter::Fail(int error) {
    Abandon();
    throw PictureError(CannotCreateMessage(path_.string(), Reason(error)));
}

void AtomicFileWriter::Write(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0) Fail(EBADF);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail(n < 0 ? errno : EIO);
        done += std::size_t(n);
    }
    written_ += done;
}

void AtomicFileWriter::Commit(ExistingFile existing) {
    if (fd_ < 0) Fail(EBADF);
    if (direct_) {
        if (::fsync(fd_) != 0 && errno != EINVAL) Fail(errno);
        const int closed = ::close(fd_);
        fd_ = -1;
        if (closed != 0) Fail(errno);
        if (existing == ExistingFile::Keep)
            throw FileExistsError(CannotCreateMessage(path_.string(), Reason(EEXIST)));
        return;
    }
    // Every byte handed over is in the file: nothing cut it short meanwhile.
    struct stat written {};
    if (::fstat(fd_, &written) != 0) Fail(errno);
    if (std::uint64_t(written.st_size) != written_) Fail(EIO);
    // The replaced file keeps its permissions and, where we may, its group, as an editor does.
    struct stat old {};
    if (::stat(target_.c_str(), &old) == 0) {
        if (::fchmod(fd_, old.st_mode & 07777) != 0) Fail(errno);
        [[maybe_unused]] const int ignored = ::fchown(fd_, uid_t(-1), old.st_gid);
    }
    if (::fsync(fd_) != 0 && errno != EINVAL) Fail(errno);
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) Fail(errno);
    if (existing == ExistingFile::Keep) {
        // The check and the rename in one step: a file that appears in between (another run
        // writing the same folder) is never replaced.
        if (RenameNoReplace(temporary_, target_) != 0) {
            const int error = errno;
            ::unlink(temporary_.c_str());
            temporary_.clear();
            if (error == EEXIST) throw FileExistsError(CannotCreateMessage(path_.string(), Reason(error)));
            throw PictureError(CannotCreateMessage(path_.string(), Reason(error)));
        }
    } else if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        Fail(errno);
    }
    temporary_.clear();
}

void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    AtomicFileWriter file(path);
    file.Write(bytes);
    file.Commit();
}

}  // namespace pa
