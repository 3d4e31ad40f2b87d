#include "Bitmap24.h"

#include <new>

namespace pa {

Bitmap24::Bitmap24(int width, int height) {
    if (width < 0 || height < 0 || std::int64_t(width) * height > kMaxPixels) throw std::bad_alloc();
    width_ = width;
    height_ = height;
    pixels_.resize(3 * std::size_t(width) * std::size_t(height));
}

}  // namespace pa
