#pragma once
// A picture of 24-bit pixels (blue, green, red), row 0 at the top.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pa {

// Largest picture the program holds: 200 megapixels (600 MB of pixels) admits every camera photo
// while refusing headers that would exhaust memory.
inline constexpr std::int64_t kMaxPixels = 200'000'000;

class Bitmap24 {
public:
    Bitmap24() = default;
    // Contents are zero; every creator fills every pixel anyway.
    Bitmap24(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    std::size_t RowBytes() const { return 3 * std::size_t(width_); }
    std::size_t SizeBytes() const { return pixels_.size(); }

    std::uint8_t* RowPtr(int y) { return pixels_.data() + std::size_t(y) * RowBytes(); }
    const std::uint8_t* RowPtr(int y) const { return pixels_.data() + std::size_t(y) * RowBytes(); }
    std::span<std::uint8_t> Row(int y) { return {RowPtr(y), RowBytes()}; }
    std::span<const std::uint8_t> Row(int y) const { return {RowPtr(y), RowBytes()}; }

    friend bool operator==(const Bitmap24&, const Bitmap24&) = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace pa
