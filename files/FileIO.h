#pragma once
// Whole-file reads and all-or-nothing writes, with the user-facing messages. Paths are the file
// system's own bytes throughout: names that are not valid UTF-8 work like any other.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

namespace pa {

// Where an encoder hands its bytes, a piece at a time.
using ByteSink = std::function<void(std::span<const std::uint8_t>)>;

// No picture file the program reads comes near this: a 32-bit BMP of the largest picture is 800 MB.
inline constexpr std::uint64_t kMaxFileBytes = std::uint64_t(1) << 30;

// Reads a regular file whole. A folder, pipe or device, and a file beyond kMaxFileBytes, are
// refused before any memory is taken. Throws PictureError("Cannot open file \"%s\". %s").
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path);

// What a write does when the target exists: replace it, or keep it and fail with FileExistsError.
enum class ExistingFile { Replace, Keep };

// Writes a file through a temporary one beside it, renamed over the target on Commit, so the target
// is either the old file or the complete new one; the temporary goes when the writer does without
// a Commit. A symbolic link is written through to its target where the kernel's rule for protected
// links would follow it (a link of another user in a sticky folder writable by all is refused, as
// is a loop of links), and an existing file keeps its permissions. A device or a pipe at the target
// is written into directly. Throws PictureError("Cannot create file \"%s\". %s").
class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(const std::filesystem::path& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Write(std::span<const std::uint8_t> bytes);
    void Commit(ExistingFile existing = ExistingFile::Replace);
    // Removes the temporary now, for a caller that cannot count on its own unwinding to get here.
    void Abandon() noexcept;
    ByteSink Sink() {
        return [this](std::span<const std::uint8_t> bytes) { Write(bytes); };
    }

  private:
    [[noreturn]] void Fail(int error);

    std::filesystem::path path_;    // as the caller named it, for messages
    std::filesystem::path target_;  // the file that is replaced: the path with its links followed
    std::filesystem::path temporary_;
    int fd_ = -1;
    std::uint64_t written_ = 0;
    bool direct_ = false;  // into a device or pipe, without a temporary
};

// One-piece form of AtomicFileWriter.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace pa
