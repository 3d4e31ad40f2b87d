#include "Bitmap24.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace pa {

namespace {

// A photo's pixels are tens of megabytes: on pages of 2 MiB the first touch of every 4 KiB (one
// fault each, some twenty thousand for a 24-megapixel photo) becomes a few dozen, and decoding
// into fresh pixels no longer spends a fifth of its time in the kernel.
constexpr std::size_t kLargePage = std::size_t(2) << 20;

std::uint8_t* Allocate(std::size_t bytes) {
    void* pixels = nullptr;
    if (bytes >= 4 * kLargePage) {
        const std::size_t whole = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        pixels = std::aligned_alloc(kLargePage, whole);
        if (pixels) madvise(pixels, whole, MADV_HUGEPAGE);  // advice only: ignored where unsupported
    } else {
        pixels = std::malloc(bytes);
    }
    if (!pixels) throw std::bad_alloc();
    return static_cast<std::uint8_t*>(pixels);
}

}  // namespace

void Bitmap24::Release::operator()(std::uint8_t* pixels) const {
    std::free(pixels);
}

Bitmap24::Bitmap24(int width, int height, NoClear) {
    if (width < 0 || height < 0 || std::int64_t(width) * height > kMaxPixels) throw std::bad_alloc();
    width_ = width;
    height_ = height;
    if (SizeBytes() > 0) pixels_.reset(Allocate(SizeBytes()));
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
