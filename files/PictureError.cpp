/*
 * Builds the texts the user sees for picture faults. JpegError puts libjpeg's message code in
 * front of either the words libjpeg formatted or a plain entry from libjpeg's default message
 * table. CheckPictureSize refuses a header's size before any pixel memory is taken.
 */
#include "PictureError.h"

#include <jpeglib.h>

#include <cstdio>  // jpeglib.h needs FILE
#include <cstring>
#include <new>

#include "effects/Bitmap24.h"

namespace pa {

std::string ErrorText(const std::exception& error) {
    // Only bad_alloc is replaced; any other exception shows its what() text unchanged.
    if (dynamic_cast<const std::bad_alloc*>(&error)) return kNotEnoughMemory;
    return error.what();
}

namespace {

std::string JpegErrorText(int code, const std::string& words) {
    std::string text = "JPEG error #" + std::to_string(code);
    if (!words.empty()) text += ": " + words;
    return text;
}

// libjpeg's own words for a message code; nothing where they hold a value to be filled in.
std::string JpegTableWords(int code) {
    jpeg_error_mgr table{};
    jpeg_std_error(&table);
    // The table comes from jpeg_std_error; a code outside 1..last_jpeg_message gets no words, so
    // the text is just the number.
    if (code <= 0 || code > table.last_jpeg_message) return {};
    const char* words = table.jpeg_message_table[code];
    // A '%' marks a printf slot that needs values this constructor does not have.
    if (!words || std::strchr(words, '%')) return {};
    return words;
}

}  // namespace

JpegError::JpegError(int code, const std::string& words)
    : PictureError(JpegErrorText(code, words)), code_(code) {}

JpegError::JpegError(int code) : JpegError(code, JpegTableWords(code)) {}

std::string CannotOpenMessage(const std::string& path, const std::string& reason) {
    return "Cannot open file \"" + path + "\". " + reason;
}

std::string CannotCreateMessage(const std::string& path, const std::string& reason) {
    return "Cannot create file \"" + path + "\". " + reason;
}

std::string TooLargeMessage(long long width, long long height) {
    return "The picture is too large to open (" + std::to_string(width) + " x " + std::to_string(height) +
           " pixels; at most " + std::to_string(kMaxPixels / 1'000'000) + " megapixels can be edited)";
}

void CheckPictureSize(long long width, long long height) {
    // A zero or negative side is refused too, and each side is tested alone before the product is
    // taken.
    if (width <= 0 || height <= 0 || width > kMaxPixels || height > kMaxPixels || width * height > kMaxPixels)
        throw PictureError(TooLargeMessage(width, height));
}

}  // namespace pa
