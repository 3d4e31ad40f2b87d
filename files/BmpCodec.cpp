#include "BmpCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <new>

#include "PictureError.h"

namespace pa {
namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;

constexpr std::uint64_t kFileHeaderSize = 14;
constexpr std::uint64_t kCoreHeaderSize = 12;
constexpr std::uint64_t kInfoHeaderSize = 40;
constexpr std::uint64_t kOs2ShortHeaderSize = 16;
constexpr std::uint64_t kOs2HeaderSize = 64;


[[noreturn]] void ThrowNotValid() {
    throw PictureError(kBitmapNotValid);
}

std::uint32_t ReadU16(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}
std::uint32_t ReadU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::int32_t ReadS32(const std::uint8_t* p) {
    return std::int32_t(ReadU32(p));
}

void PutU16(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
void PutU32(std::uint8_t* p, std::uint32_t v) {
    PutU16(p, v);
    PutU16(p + 2, v >> 16);
}

// B,G,R of every index a pixel can hold; entries the file does not store stay black, so an index
// beyond the stored palette is drawn black and never reads outside the table.
using Palette = std::array<std::uint8_t, 3 * 256>;

struct Layout {
    std::int64_t width = 0;
    std::int64_t height = 0;  // number of rows, positive
    bool topDown = false;
    int bits = 0;
    std::uint32_t compression = kBiRgb;
    std::array<std::uint32_t, 3> masks{};  // red, green, blue
    Palette palette{};
    std::uint64_t dataOffset = 0;
};

bool IsInfoHeaderSize(std::uint64_t size) {
    // Info header and its later versions, and the OS/2 2.x header in its short and full form.
    return size == kOs2ShortHeaderSize || size == kInfoHeaderSize || size == 52 || size == 56 ||
           size == kOs2HeaderSize || size == 108 || size == 124;
}

bool DepthFits(int bits, std::uint32_t compression) {
    switch (compression) {
        case kBiRgb:
            return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
        case kBiRle8:
            return bits == 8;
        case kBiRle4:
            return bits == 4;
        case kBiBitfields:
        case kBiAlphaBitfields:
            return bits == 16 || bits == 32;
        default:
            return false;  // JPEG or PNG inside a BMP, OS/2 Huffman and RLE24: not read
    }
}

// A field is one run of bits inside the pixel; an empty mask leaves its channel at 0.
bool MaskFits(std::uint32_t mask, int bits) {
    if (mask == 0) return true;
    if (bits < 32 && (mask >> bits) != 0) return false;
    const std::uint64_t field = mask >> std::countr_zero(mask);
    return (field & (field + 1)) == 0;
}

Layout ReadLayout(std::span<const std::uint8_t> file) {
    const std::uint64_t size = file.size();
    if (size < kFileHeaderSize + 4 || file[0] != 'B' || file[1] != 'M') ThrowNotValid();
    Layout layout;
    layout.dataOffset = ReadU32(&file[10]);
    const std::uint64_t headerSize = ReadU32(&file[14]);
    if (headerSize > size - kFileHeaderSize) ThrowNotValid();
    const std::uint8_t* header = file.data() + kFileHeaderSize;
    std::uint64_t tableStart = kFileHeaderSize + headerSize;  // bit masks and palette follow the header
    std::uint64_t paletteEntrySize = 4;
    std::uint64_t colorsUsed = 0;

    if (headerSize == kCoreHeaderSize) {
        layout.width = ReadU16(header + 4);
        layout.height = ReadU16(header + 6);
        layout.bits = int(ReadU16(header + 10));
        paletteEntrySize = 3;
    } else if (IsInfoHeaderSize(headerSize)) {
        layout.width = ReadS32(header + 4);
        layout.height = ReadS32(header + 8);
        layout.bits = int(ReadU16(header + 14));
        if (headerSize >= kInfoHeaderSize) {
            layout.compression = ReadU32(header + 16);
            colorsUsed = ReadU32(header + 32);
        }
        // OS/2 numbers 3 and 4 mean Huffman and RLE24, not bit fields.
        if (headerSize == kOs2HeaderSize && layout.compression > kBiRle4) ThrowNotValid();
        if (layout.height < 0) {
            layout.topDown = true;
            layout.height = -layout.height;
        }
        if (layout.compression == kBiBitfields || layout.compression == kBiAlphaBitfields) {
            const std::uint8_t* masks = header + kInfoHeaderSize;
            if (headerSize == kInfoHeaderSize) {
                // The masks (and the alpha mask, ignored) trail the plain info header.
                const std::uint64_t maskBytes = layout.compression == kBiAlphaBitfields ? 16 : 12;
                if (maskBytes > size - tableStart) ThrowNotValid();
                tableStart += maskBytes;
            } else if (headerSize < 52) {
                ThrowNotValid();
            }
            for (int i = 0; i < 3; ++i) layout.masks[i] = ReadU32(masks + 4 * i);
        }
    } else {
        ThrowNotValid();
    }
    if (layout.compression == kBiRgb && layout.bits == 16) layout.masks = {0x7C00, 0x03E0, 0x001F};
    if (layout.compression == kBiRgb && layout.bits == 32) layout.masks = {0xFF0000, 0x00FF00, 0x0000FF};

    if (layout.width <= 0 || layout.height <= 0) ThrowNotValid();
    if (!DepthFits(layout.bits, layout.compression)) ThrowNotValid();
    for (std::uint32_t mask : layout.masks)
        if (!MaskFits(mask, layout.bits)) ThrowNotValid();
    if (layout.dataOffset < tableStart || layout.dataOffset >= size) ThrowNotValid();

    if (layout.bits <= 8) {
        const std::uint64_t indices = std::uint64_t(1) << layout.bits;
        std::uint64_t count = colorsUsed == 0 ? indices : std::min(colorsUsed, indices);
        // The palette cannot run into the pixel data (which lies inside the file).
        count = std::min(count, (layout.dataOffset - tableStart) / paletteEntrySize);
        if (count == 0) ThrowNotValid();
        const std::uint8_t* entry = file.data() + tableStart;
        for (std::uint64_t i = 0; i < count; ++i, entry += paletteEntrySize)
            std::memcpy(&layout.palette[3 * i], entry, 3);
    }
    return layout;
}

// One channel of a bit-field pixel scaled to 8 bits. Wide fields keep their top 12 bits so the
// table stays small; any field width comes out spanning 0 to 255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::array<std::uint8_t, 4096> table{};

    // The mask has passed MaskFits.
    explicit Channel(std::uint32_t fieldMask) : mask(fieldMask) {
        if (mask == 0) return;
        const int low = std::countr_zero(mask);
        const std::uint64_t field = mask >> low;
        const int drop = std::max(0, int(std::bit_width(field)) - 12);
        shift = low + drop;
        const std::uint32_t top = std::uint32_t(field >> drop);
        for (std::uint32_t v = 0; v <= top; ++v) table[v] = std::uint8_t((v * 255 + top / 2) / top);
    }
    std::uint8_t operator()(std::uint32_t pixel) const { return table[(pixel & mask) >> shift]; }
};

std::uint8_t* RowFor(Bitmap24& picture, const Layout& layout, std::int64_t fileRow) {
    return picture.RowPtr(int(layout.topDown ? fileRow : layout.height - 1 - fileRow));
}

void DecodeIndexedRows(const std::uint8_t* data, std::uint64_t rowBytes, const Layout& layout,
                       Bitmap24& picture) {
    const int bits = layout.bits;
    const int perByte = 8 / bits;
    const unsigned indexMask = (1u << bits) - 1;
    const int width = picture.Width();
    for (std::int64_t r = 0; r < layout.height; ++r) {
        const std::uint8_t* src = data + r * rowBytes;
        std::uint8_t* dst = RowFor(picture, layout, r);
        for (int x = 0; x < width; x += perByte, ++src) {
            const int n = std::min(perByte, width - x);
            for (int i = 0; i < n; ++i, dst += 3) {
                const unsigned index = (unsigned(*src) >> (8 - bits * (i + 1))) & indexMask;
                std::memcpy(dst, &layout.palette[3 * index], 3);
            }
        }
    }
}

void DecodeFieldRows(const std::uint8_t* data, std::uint64_t rowBytes, const Layout& layout,
                     Bitmap24& picture) {
    const int width = picture.Width();
    const Channel red(layout.masks[0]), green(layout.masks[1]), blue(layout.masks[2]);
    const bool plainBgrx =
        layout.bits == 32 && layout.masks == std::array<std::uint32_t, 3>{0xFF0000, 0x00FF00, 0x0000FF};
    for (std::int64_t r = 0; r < layout.height; ++r) {
        const std::uint8_t* src = data + r * rowBytes;
        std::uint8_t* dst = RowFor(picture, layout, r);
        if (plainBgrx) {
            for (int x = 0; x < width; ++x, src += 4, dst += 3) std::memcpy(dst, src, 3);
        } else if (layout.bits == 32) {
            for (int x = 0; x < width; ++x, src += 4, dst += 3) {
                const std::uint32_t p = ReadU32(src);
                dst[0] = blue(p);
                dst[1] = green(p);
                dst[2] = red(p);
            }
        } else {
            for (int x = 0; x < width; ++x, src += 2, dst += 3) {
                const std::uint32_t p = ReadU16(src);
                dst[0] = blue(p);
                dst[1] = green(p);
                dst[2] = red(p);
            }
        }
    }
}

std::uint64_t RowBytes(const Layout& layout) {
    return (std::uint64_t(layout.width) * layout.bits + 31) / 32 * 4;
}

// Checked before the picture is allocated: the last row may lack its padding, no row its pixels.
void CheckUncompressedSize(std::uint64_t dataSize, const Layout& layout) {
    const std::uint64_t lastRowBytes = (std::uint64_t(layout.width) * layout.bits + 7) / 8;
    if (lastRowBytes > dataSize ||
        std::uint64_t(layout.height - 1) > (dataSize - lastRowBytes) / RowBytes(layout))
        ThrowNotValid();
}

void DecodeUncompressed(const std::uint8_t* data, const Layout& layout, Bitmap24& picture) {
    const std::uint64_t rowBytes = RowBytes(layout);
    if (layout.bits == 24) {
        for (std::int64_t r = 0; r < layout.height; ++r)
            std::memcpy(RowFor(picture, layout, r), data + r * rowBytes, picture.RowBytes());
    } else if (layout.bits <= 8) {
        DecodeIndexedRows(data, rowBytes, layout, picture);
    } else {
        DecodeFieldRows(data, rowBytes, layout, picture);
    }
}

// Follows a run-length stream. Without a picture it only checks the stream, so a malformed one is
// refused before any pixel memory is taken. Pixels the stream skips (by a delta or an early end of
// line or of bitmap) take palette entry 0, as if the picture's indices started out zero.
void WalkRle(std::span<const std::uint8_t> data, const Layout& layout, Bitmap24* picture) {
    const bool rle4 = layout.compression == kBiRle4;
    const std::int64_t width = layout.width;
    const std::uint8_t* palette = layout.palette.data();
    if (picture) {
        for (int y = 0; y < picture->Height(); ++y) {
            std::uint8_t* dst = picture->RowPtr(y);
            for (std::int64_t x = 0; x < width; ++x, dst += 3) std::memcpy(dst, palette, 3);
        }
    }

    const std::uint8_t* const end = data.data() + data.size();
    const std::uint8_t* p = data.data();
    std::int64_t x = 0, y = 0;  // y counts rows in file order
    while (y < layout.height) {
        if (end - p < 2) ThrowNotValid();  // the stream stops before its end-of-bitmap
        const unsigned count = p[0], value = p[1];
        p += 2;
        if (count > 0) {
            // Encoded run: one index, or two alternating nibbles.
            if (count > width - x) ThrowNotValid();
            if (picture) {
                std::uint8_t* out = RowFor(*picture, layout, y) + 3 * x;
                const unsigned first = rle4 ? value >> 4 : value, second = rle4 ? value & 15 : value;
                for (unsigned i = 0; i < count; ++i, out += 3)
                    std::memcpy(out, palette + 3 * (i & 1 ? second : first), 3);
            }
            x += count;
        } else if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            break;
        } else if (value == 2) {  // delta: move right and down
            if (end - p < 2) ThrowNotValid();
            x += p[0];
            y += p[1];
            p += 2;
            if (x > width || y > layout.height) ThrowNotValid();
        } else {
            // Absolute run of `value` literal indices, padded to a 16-bit boundary.
            const std::int64_t bytes = rle4 ? (value + 1) / 2 : value;
            if (value > width - x || end - p < bytes) ThrowNotValid();
            if (picture) {
                std::uint8_t* out = RowFor(*picture, layout, y) + 3 * x;
                for (unsigned i = 0; i < value; ++i, out += 3) {
                    const unsigned index = rle4 ? (p[i / 2] >> (i & 1 ? 0 : 4)) & 15 : p[i];
                    std::memcpy(out, palette + 3 * index, 3);
                }
            }
            x += value;
            p += std::min<std::int64_t>(bytes + (bytes & 1), end - p);
        }
    }
}

}  // namespace

Bitmap24 DecodeBmp(std::span<const std::uint8_t> file) {
    const Layout layout = ReadLayout(file);
    CheckPictureSize(layout.width, layout.height);
    const auto data = file.subspan(std::size_t(layout.dataOffset));
    const bool rle = layout.compression == kBiRle8 || layout.compression == kBiRle4;
    if (rle)
        WalkRle(data, layout, nullptr);
    else
        CheckUncompressedSize(data.size(), layout);
    try {
        // Every path below writes every pixel (RLE fills the picture first).
        Bitmap24 picture = Bitmap24::Uninitialized(int(layout.width), int(layout.height));
        if (rle)
            WalkRle(data, layout, &picture);
        else
            DecodeUncompressed(data.data(), layout, picture);
        return picture;
    } catch (const std::bad_alloc&) {
        throw PictureError(kNoMemoryToOpen);
    }
}

void EncodeBmp24(const Bitmap24& picture, const ByteSink& sink) {
    constexpr std::uint64_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;
    constexpr std::size_t kBatchBytes = 256 * 1024;
    const std::uint64_t width = std::uint64_t(std::max(picture.Width(), 0));
    const std::uint64_t height = std::uint64_t(std::max(picture.Height(), 0));
    const std::uint64_t rowBytes = (3 * width + 3) / 4 * 4;
    const std::uint64_t imageSize = rowBytes * height;
    if (kHeadersSize + imageSize > std::numeric_limits<std::uint32_t>::max())
        throw PictureError(TooLargeMessage(picture.Width(), picture.Height()));

    try {
        std::uint8_t h[kHeadersSize] = {};
        h[0] = 'B';
        h[1] = 'M';
        PutU32(h + 2, std::uint32_t(kHeadersSize + imageSize));
        PutU32(h + 10, std::uint32_t(kHeadersSize));  // pixel data offset
        PutU32(h + 14, std::uint32_t(kInfoHeaderSize));
        PutU32(h + 18, std::uint32_t(width));
        PutU32(h + 22, std::uint32_t(height));  // positive: bottom-up rows
        PutU16(h + 26, 1);                      // planes
        PutU16(h + 28, 24);                     // bits per pixel
        PutU32(h + 30, kBiRgb);
        PutU32(h + 34, std::uint32_t(imageSize));
        // Resolution (38, 42) and palette counts (46, 50) stay 0: the picture carries no physical
        // size, as the JPEG writer's density unit 0 says too.
        sink(h);

        if (width == 0) return;
        // Whole rows per batch, at least one; pad bytes stay zero.
        const std::size_t rowsPerBatch = std::max<std::size_t>(1, kBatchBytes / std::size_t(rowBytes));
        std::vector<std::uint8_t> batch(rowsPerBatch * std::size_t(rowBytes), 0);
        for (std::uint64_t r = 0; r < height;) {
            const std::size_t rows = std::size_t(std::min<std::uint64_t>(rowsPerBatch, height - r));
            for (std::size_t i = 0; i < rows; ++i, ++r)
                std::memcpy(batch.data() + i * std::size_t(rowBytes), picture.RowPtr(int(height - 1 - r)),
                            picture.RowBytes());
            sink(std::span<const std::uint8_t>(batch.data(), rows * std::size_t(rowBytes)));
        }
    } catch (const std::bad_alloc&) {
        throw PictureError(kNoMemoryToSave);
    }
}

std::vector<std::uint8_t> EncodeBmp24(const Bitmap24& picture) {
    std::vector<std::uint8_t> file;
    EncodeBmp24(picture, [&](std::span<const std::uint8_t> bytes) {
        file.insert(file.end(), bytes.begin(), bytes.end());
    });
    return file;
}

}  // namespace pa
