#include "PictureError.h"

#include <new>

#include "effects/Bitmap24.h"

namespace pa {

std::string ErrorText(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error)) return kNotEnoughMemory;
    return error.what();
}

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
    if (width <= 0 || height <= 0 || width > kMaxPixels || height > kMaxPixels || width * height > kMaxPixels)
        throw PictureError(TooLargeMessage(width, height));
}

}  // namespace pa
