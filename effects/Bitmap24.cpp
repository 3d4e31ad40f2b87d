#include "Bitmap24.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace pa {

Bitmap24::Bitmap24(int width, int height, NoClear) {
    if (width < 0 || height < 0 || std::int64_t(width) * height > kMaxPixels) throw std::bad_alloc();
    width_ = width;
    height_ = height;
    if (SizeBytes() > 0) pixels_ = std::make_unique_for_overwrite<std::uint8_t[]>(SizeBytes());
}

Bitmap24::Bitmap24(int width, int height) : Bitmap24(width, height, NoClear{}) {
    if (pixels_) std::memset(pixels_.get(), 0, SizeBytes());
}

Bitmap24 Bitmap24::Uninitialized(int width, int height) {
    return Bitmap24(width, height, NoClear{});
}

Bitmap24::Bitmap24(const Bitmap24& other) : Bitmap24(other.width_, other.height_, NoClear{}) {
    if (pixels_) std::memcpy(pixels_.get(), other.pixels_.get(), SizeBytes());
}

Bitmap24& Bitmap24::operator=(const Bitmap24& other) {
    if (this != &other) *this = Bitmap24(other);
    return *this;
}

Bitmap24::Bitmap24(Bitmap24&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      pixels_(std::move(other.pixels_)) {}

Bitmap24& Bitmap24::operator=(Bitmap24&& other) noexcept {
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    pixels_ = std::move(other.pixels_);
    return *this;
}

bool operator==(const Bitmap24& a, const Bitmap24& b) {
    if (a.width_ != b.width_ || a.height_ != b.height_) return false;
    return a.SizeBytes() == 0 || std::memcmp(a.pixels_.get(), b.pixels_.get(), a.SizeBytes()) == 0;
}

}  // namespace pa
