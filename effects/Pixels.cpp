/*
 * Shared pixel helpers: half-to-even rounding in double and long double, nearest-neighbour
 * stretching driven by precomputed column and row maps, and per-channel byte-table lookups
 * packaged as a row pass that runs over parallel bands.
 */
#include "Pixels.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Cancel.h"

namespace pa {

namespace {
template <typename Real>
std::int64_t RoundToEven(Real x) {
    // The negated test also catches NaN, which returns INT64_MIN because NaN > 0 is false.
    if (!(std::fabs(x) < Real(4e18))) return x > 0 ? INT64_MAX : INT64_MIN;  // far outside any pixel range
    const Real low = std::floor(x);
    const Real diff = x - low;  // exact: x and floor(x) share an exponent range
    auto n = static_cast<std::int64_t>(low);
    if (diff > Real(0.5)) return n + 1;
    if (diff < Real(0.5)) return n;
    // An exact half keeps an even floor and otherwise goes up: 3.5 has floor 3, giving 4, while
    // -63.5 has floor -64, which is kept; a negative odd n gives -1 here, still nonzero.
    return (n % 2 == 0) ? n : n + 1;
}
}  // namespace

std::int64_t RoundHalfEven(double x) {
    return RoundToEven(x);
}
std::int64_t RoundHalfEven(long double x) {
    return RoundToEven(x);
}

Bitmap24 CopyBitmap(const Bitmap24& source) {
    return source;
}

std::vector<int> NearestMap(int sourceSize, int destinationSize) {
    std::vector<int> map(std::size_t(destinationSize > 0 ? destinationSize : 0));
    for (int i = 0; i < destinationSize; ++i)
        map[std::size_t(i)] = int(std::int64_t(i) * sourceSize / destinationSize);
    return map;
}

Bitmap24 StretchNearest(const Bitmap24& source, int width, int height) {
    if (source.Empty()) return Bitmap24(width, height);
    Bitmap24 result = Bitmap24::Uninitialized(width, height);
    if (result.Empty()) return result;
    const std::vector<int> columns = NearestMap(source.Width(), width);
    const std::vector<int> rows = NearestMap(source.Height(), height);
    int previous = -1;
    for (int y = 0; y < height; ++y) {
        RowCheckpoint(y);
        std::uint8_t* out = result.RowPtr(y);
        // The row map never decreases, so a repeated source row is always adjacent, and previous
        // starting at -1 keeps row 0 from copying.
        if (rows[std::size_t(y)] == previous) {  // repeated source row: copy the row just made
            std::memcpy(out, result.RowPtr(y - 1), result.RowBytes());
            continue;
        }
        previous = rows[std::size_t(y)];
        const std::uint8_t* in = source.RowPtr(previous);
        for (int x = 0; x < width; ++x) {
            // Three bytes per pixel, so the column index is scaled by 3.
            const std::uint8_t* p = in + 3 * std::size_t(columns[std::size_t(x)]);
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
            out += 3;
        }
    }
    return result;
}

RowPass ChannelTablesPass(const ByteTable& blue, const ByteTable& green, const ByteTable& red) {
    // The tables are copied into the closure, so the returned pass stays valid after the caller's
    // tables go away.
    return [tables = std::array<ByteTable, 3>{blue, green, red}](Bitmap24& picture, int begin, int end) {
        const ByteTable &b = tables[0], &g = tables[1], &r = tables[2];
        for (int y = begin; y < end; ++y) {
            RowCheckpoint(y);
            std::uint8_t* p = picture.RowPtr(y);
            for (int x = 0; x < picture.Width(); ++x, p += 3) {
                p[0] = b[p[0]];
                p[1] = g[p[1]];
                p[2] = r[p[2]];
            }
        }
    };
}

void ApplyChannelTables(Bitmap24& picture, const ByteTable& blue, const ByteTable& green,
                        const ByteTable& red) {
    RunRowPass(picture, ChannelTablesPass(blue, green, red));
}

}  // namespace pa
