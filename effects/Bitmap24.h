#pragma once
// A picture of 24-bit pixels (blue, green, red), row 0 at the top, rows stored one after another
// without padding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace pa {

// Largest picture the program holds: 200 megapixels (600 MB of pixels) admits every camera photo
// while refusing headers that would exhaust memory.
inline constexpr std::int64_t kMaxPixels = 200'000'000;

class Bitmap24 {
  public:
    Bitmap24() = default;
    // A black picture. Throws std::bad_alloc for negative sizes or more than kMaxPixels.
    Bitmap24(int width, int height);
    // A picture whose pixels the caller is about to overwrite (decoders, resizes): skips clearing.
    static Bitmap24 Uninitialized(int width, int height);

    Bitmap24(const Bitmap24& other);
    Bitmap24& operator=(const Bitmap24& other);
    Bitmap24(Bitmap24&& other) noexcept;
    Bitmap24& operator=(Bitmap24&& other) noexcept;
    ~Bitmap24() = default;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    std::size_t RowBytes() const { return 3 * std::size_t(width_); }
    std::size_t SizeBytes() const { return RowBytes() * std::size_t(height_); }

    std::uint8_t* RowPtr(int y) { return pixels_.get() + std::size_t(y) * RowBytes(); }
    const std::uint8_t* RowPtr(int y) const { return pixels_.get() + std::size_t(y) * RowBytes(); }
    std::span<std::uint8_t> Row(int y) { return {RowPtr(y), RowBytes()}; }
    std::span<const std::uint8_t> Row(int y) const { return {RowPtr(y), RowBytes()}; }

    friend bool operator==(const Bitmap24& a, const Bitmap24& b);

  private:
    struct NoClear {};
    Bitmap24(int width, int height, NoClear);
    struct Release {
        void operator()(std::uint8_t* pixels) const;
    };

    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<std::uint8_t[], Release> pixels_;
};

}  // namespace pa
