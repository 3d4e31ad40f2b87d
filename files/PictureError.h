#pragma once
// Faults while reading or writing pictures. The text is the one the user sees, exactly.
#include <stdexcept>
#include <string>

namespace pa {

inline constexpr const char* kBitmapNotValid = "Bitmap image is not valid";
// What the user sees when any command runs out of memory.
inline constexpr const char* kNotEnoughMemory = "Not enough memory";
// The same said by the decoders and encoders, which know what the memory was for.
inline constexpr const char* kNoMemoryToOpen = "Not enough memory to open the picture";
inline constexpr const char* kNoMemoryToSave = "Not enough memory to save the picture";

// The text the user sees for an error that ended a command: the program's own words for running
// out of memory, never the library's "std::bad_alloc"; otherwise the error's own text.
std::string ErrorText(const std::exception& error);

class PictureError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// libjpeg refused the data; code is libjpeg's message code (53: not a JPEG file). The text keeps
// the number and adds libjpeg's own words: "JPEG error #53: Not a JPEG file: starts with 0x42 0x4d".
class JpegError : public PictureError {
  public:
    // The words as libjpeg formatted them for this error.
    JpegError(int code, const std::string& words);
    // The words of libjpeg's message table, where they need no values filled in.
    explicit JpegError(int code);
    int Code() const { return code_; }

  private:
    int code_;
};

// A write that must not replace a file found one at its target (the text names the file).
class FileExistsError : public PictureError {
  public:
    using PictureError::PictureError;
};

// "Cannot open file "%s". %s" / "Cannot create file "%s". %s"
std::string CannotOpenMessage(const std::string& path, const std::string& reason);
std::string CannotCreateMessage(const std::string& path, const std::string& reason);
// The refusal of a picture whose size exceeds kMaxPixels or the memory at hand.
std::string TooLargeMessage(long long width, long long height);

// Guards a picture's size from a file header before any pixel memory is taken.
void CheckPictureSize(long long width, long long height);

}  // namespace pa
