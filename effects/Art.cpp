#include "Art.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Cancel.h"
#include "Parallel.h"
#include "Pixels.h"
#include "Tone.h"

namespace pa {

namespace {

constexpr int kReliefMid = 128;

// Relief difference d = p - q + 128 clamped, indexed by p - q + 255.
std::array<std::uint8_t, 511> MakeReliefTable() {
    std::array<std::uint8_t, 511> table{};
    for (int d = -255; d <= 255; ++d)
        table[std::size_t(d + 255)] = std::uint8_t(ClampInt(d + kReliefMid, 0, 255));
    return table;
}

// Rewrites bytes 3.. of row out from the same bytes one pixel to the left in neighbour, which
// holds the grey values before this pass.
void ReliefRow(std::uint8_t* out, const std::uint8_t* neighbour, std::size_t bytes,
               const std::array<std::uint8_t, 511>& table) {
    for (std::size_t i = 3; i < bytes; ++i) out[i] = table[std::size_t(out[i] + 255 - neighbour[i - 3])];
}

std::mt19937 ClockSeededRandom() {
    const auto ticks = std::uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return std::mt19937(std::uint32_t(ticks ^ (ticks >> 32)));
}

// Nearest integer to 255 * count / total, an exact half going to the even neighbour.
std::uint8_t EqualizedValue(std::int64_t count, std::int64_t total) {
    const std::int64_t scaled = 255 * count;  // needs 64 bits beyond 8,421,504 pixels
    std::int64_t whole = scaled / total;
    const std::int64_t twiceRest = 2 * (scaled % total);
    if (twiceRest > total || (twiceRest == total && whole % 2 != 0)) ++whole;
    return std::uint8_t(whole);
}

}  // namespace

std::optional<ArtSliderRange> ArtSlider(int variant) {
    if (variant < 0 || variant >= int(kArtSliders.size())) return std::nullopt;
    return kArtSliders[std::size_t(variant)];
}

void ArtPic(Bitmap24& target, int variant, std::optional<int> value) {
    if (variant == 2) {  // the only filter that draws random numbers
        std::mt19937 random = ClockSeededRandom();
        ArtPic(target, variant, value, random);
        return;
    }
    const std::optional<ArtSliderRange> slider = ArtSlider(variant);
    const int position = slider ? value.value_or(slider->start) : 0;
    switch (variant) {
        case 0:
            ReliefLowerLeft(target);
            break;
        case 1:
            ReliefUpperLeft(target);
            break;
        case 3:
            Equalize(target);
            break;
        case 4:
            BlurPasses(target, position);
            break;
        case 5:
            Mosaic(target, position);
            break;
        default:
            if (const std::optional<RowPass> pass = ArtRowPass(variant, value)) RunRowPass(target, *pass);
            break;
    }
}

std::optional<RowPass> ArtRowPass(int variant, std::optional<int> value) {
    const std::optional<ArtSliderRange> slider = ArtSlider(variant);
    const int position = slider ? value.value_or(slider->start) : 0;
    switch (variant) {
        case 6:
            return LevelsPass(0, position / 10.0);  // a real division: 35 is 3.5
        case 7:
            return LevelsPass(position, 1.0);
        case 8:
            return SaturationPass(position);
        case 9:
            return LevelsPass(0, -1.0);
        default:
            return std::nullopt;
    }
}

void ArtPic(Bitmap24& target, int variant, std::optional<int> value, std::mt19937& random) {
    if (variant == 2)
        Scatter(target, value.value_or(ArtSlider(2)->start), random);
    else
        ArtPic(target, variant, value);
}

void ReliefLowerLeft(Bitmap24& target) {
    if (target.Empty()) return;
    GrayScale(target);
    const auto table = MakeReliefTable();
    // Top down, the row below is still the grey picture when it is read. A band's last row reads
    // the next band's first, so those rows are kept aside before any band starts.
    const int rows = target.Height() - 1;
    const int parts = PartCount(rows, target.Width());
    std::vector<std::vector<std::uint8_t>> below(static_cast<std::size_t>(parts));
    for (int part = 1; part < parts; ++part) {
        const std::uint8_t* row = target.RowPtr(PartBegin(rows, part, parts));
        below[std::size_t(part - 1)].assign(row, row + target.RowBytes());
    }
    RunParts(parts, [&](int part) {
        const int begin = PartBegin(rows, part, parts), end = PartBegin(rows, part + 1, parts);
        for (int y = begin; y < end; ++y) {
            RowCheckpoint(y);
            const bool lastOfBand = y + 1 == end && part + 1 < parts;
            const std::uint8_t* neighbour =
                lastOfBand ? below[std::size_t(part)].data() : target.RowPtr(y + 1);
            ReliefRow(target.RowPtr(y), neighbour, target.RowBytes(), table);
        }
    });
}

void ReliefUpperLeft(Bitmap24& target) {
    if (target.Empty()) return;
    GrayScale(target);
    const auto table = MakeReliefTable();
    // Rows 1.. in bands; each band starts from a copy of the grey row above it, taken before any
    // band rewrites it.
    const int rows = target.Height() - 1;
    const int parts = PartCount(rows, target.Width());
    std::vector<std::vector<std::uint8_t>> first(static_cast<std::size_t>(parts));
    for (int part = 0; part < parts; ++part) {
        const std::uint8_t* row = target.RowPtr(PartBegin(rows, part, parts));
        first[std::size_t(part)].assign(row, row + target.RowBytes());
    }
    RunParts(parts, [&](int part) {
        const int begin = PartBegin(rows, part, parts), end = PartBegin(rows, part + 1, parts);
        // The row above has been rewritten by the time a row is done, so its grey values are kept aside.
        std::vector<std::uint8_t> above = std::move(first[std::size_t(part)]), current(target.RowBytes());
        for (int y = begin + 1; y <= end; ++y) {
            RowCheckpoint(y);
            std::uint8_t* row = target.RowPtr(y);
            std::memcpy(current.data(), row, target.RowBytes());
            ReliefRow(row, above.data(), target.RowBytes(), table);
            above.swap(current);
        }
    });
}

namespace {

// The rows a gated relief has waited for and made grey so far.
class GreyRowsSoFar {
  public:
    GreyRowsSoFar(Bitmap24& target, const RowGate& gate) : target_(target), gate_(gate), grey_(GreyPass()) {}
    // Makes the top `rows` rows readable and grey.
    void Need(int rows) {
        if (rows > available_) {
            available_ = std::min(target_.Height(), rows + kRun);
            gate_.waitFor(available_);
        }
        if (rows > greyed_) {
            grey_(target_, greyed_, rows);
            greyed_ = rows;
        }
    }
    // Lets go of the top `rows` rows every so many rows, and at the end.
    void Done(int rows) {
        if (rows % kRun == 0 || rows == target_.Height()) gate_.letGo(rows);
    }

  private:
    static constexpr int kRun = 16;
    Bitmap24& target_;
    const RowGate& gate_;
    const RowPass grey_;
    int available_ = 0, greyed_ = 0;
};

}  // namespace

void GatedReliefLowerLeft(Bitmap24& target, const RowGate& gate) {
    GreyRowsSoFar rows(target, gate);
    const auto table = MakeReliefTable();
    for (int y = 0; y + 1 < target.Height(); ++y) {
        RowCheckpoint(y);
        rows.Need(y + 2);  // the row below is still grey when it is read
        ReliefRow(target.RowPtr(y), target.RowPtr(y + 1), target.RowBytes(), table);
        rows.Done(y + 1);
    }
    rows.Need(target.Height());
    rows.Done(target.Height());
}

void GatedReliefUpperLeft(Bitmap24& target, const RowGate& gate) {
    GreyRowsSoFar rows(target, gate);
    const auto table = MakeReliefTable();
    rows.Need(std::min(1, target.Height()));
    // The row above has been rewritten by the time a row is done, so its grey values are kept aside.
    std::vector<std::uint8_t> above(target.RowBytes()), current(target.RowBytes());
    if (!target.Empty()) std::memcpy(above.data(), target.RowPtr(0), target.RowBytes());
    for (int y = 1; y < target.Height(); ++y) {
        RowCheckpoint(y);
        rows.Need(y + 1);
        std::uint8_t* row = target.RowPtr(y);
        std::memcpy(current.data(), row, target.RowBytes());
        ReliefRow(row, above.data(), target.RowBytes(), table);
        above.swap(current);
        rows.Done(y + 1);
    }
    rows.Done(target.Height());
}

void Scatter(Bitmap24& target, int radius, std::mt19937& random) {
    if (target.Empty() || radius < 0) return;
    const Bitmap24 source = CopyBitmap(target);
    const int width = target.Width(), height = target.Height();
    const std::int64_t choices = 2 * std::int64_t(radius) + 1;
    for (int y = 0; y < height; ++y) {
        RowCheckpoint(y);
        std::uint8_t* out = target.RowPtr(y);
        for (int x = 0; x < width; ++x, out += 3) {
            // Out-of-picture offsets stop at the border, so border pixels are picked more often.
            const std::int64_t dy =
                std::clamp<std::int64_t>(radius - RandomBelow(random, choices), -y, height - 1 - y);
            const std::int64_t dx =
                std::clamp<std::int64_t>(radius - RandomBelow(random, choices), -x, width - 1 - x);
            const std::uint8_t* in = source.RowPtr(int(y + dy)) + 3 * std::size_t(x + dx);
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
}

void Scatter(Bitmap24& target, int radius) {
    std::mt19937 random = ClockSeededRandom();
    Scatter(target, radius, random);
}

RowPass EqualizePass(const Bitmap24& target) {
    if (target.Empty()) return {};
    // Counted per band, then summed: whole numbers, so the order of the sum does not matter.
    using Counts = std::array<std::array<std::int64_t, 256>, 3>;
    const int parts = PartCount(target.Height(), target.Width());
    std::vector<Counts> bandCounts(static_cast<std::size_t>(parts), Counts{});
    RunParts(parts, [&](int part) {
        Counts& counts = bandCounts[std::size_t(part)];
        const int end = PartBegin(target.Height(), part + 1, parts);
        for (int y = PartBegin(target.Height(), part, parts); y < end; ++y) {
            RowCheckpoint(y);
            const std::uint8_t* p = target.RowPtr(y);
            for (int x = 0; x < target.Width(); ++x, p += 3) {
                ++counts[0][p[0]];
                ++counts[1][p[1]];
                ++counts[2][p[2]];
            }
        }
    });
    Counts counts{};
    for (const Counts& band : bandCounts)
        for (std::size_t c = 0; c < 3; ++c)
            for (std::size_t v = 0; v < 256; ++v) counts[c][v] += band[c][v];
    const std::int64_t total = std::int64_t(target.Width()) * target.Height();
    std::array<ByteTable, 3> tables{};
    for (std::size_t c = 0; c < 3; ++c) {
        std::int64_t cumulative = 0;
        for (std::size_t v = 0; v < 256; ++v) {
            cumulative += counts[c][v];
            tables[c][v] = EqualizedValue(cumulative, total);
        }
    }
    return ChannelTablesPass(tables[0], tables[1], tables[2]);
}

void Equalize(Bitmap24& target) {
    RunRowPass(target, EqualizePass(target));
}

void Mosaic(Bitmap24& target, int size) {
    if (target.Empty() || size <= 1) return;
    const int width = target.Width(), height = target.Height();
    // Past the longer side only row 0 and column 0 are keys, as for any larger size.
    const int n = std::min(size, std::max(width, height));
    // Bands of whole blocks: a block's rows read only its own key row.
    const int blockRows = (height + n - 1) / n;
    ParallelBands(blockRows, std::int64_t(n) * width, [&](int firstBlock, int endBlock) {
        for (int y = firstBlock * n; y < std::min(endBlock * n, height); ++y) {
            RowCheckpoint(y);
            std::uint8_t* row = target.RowPtr(y);
            if (y % n != 0) {  // the key row above is already done
                std::memcpy(row, target.RowPtr(y - y % n), target.RowBytes());
                continue;
            }
            for (int x0 = 0; x0 < width; x0 += n) {
                const std::uint8_t* key = row + 3 * std::size_t(x0);
                const int end = std::min(x0 + n, width);
                for (std::uint8_t* p = row + 3 * std::size_t(x0 + 1); p < row + 3 * std::size_t(end);
                     p += 3) {
                    p[0] = key[0];
                    p[1] = key[1];
                    p[2] = key[2];
                }
            }
        }
    });
}

RowPass SaturationPass(int factor) {
    struct Tables {
        std::array<std::int64_t, 256> scaled{};
        // The grey base m - scaled(m) of every channel sum, m the truncated mean.
        std::array<std::int64_t, 766> base{};
    } t;
    for (int i = 0; i < 256; ++i) t.scaled[std::size_t(i)] = std::int64_t(i) * factor / 256;  // truncated
    for (int sum = 0; sum < 766; ++sum) t.base[std::size_t(sum)] = sum / 3 - t.scaled[std::size_t(sum / 3)];
    return [t = std::make_shared<const Tables>(t)](Bitmap24& target, int begin, int end) {
        const auto& scaled = t->scaled;
        const auto& base = t->base;
        for (int y = begin; y < end; ++y) {
            RowCheckpoint(y);
            std::uint8_t* p = target.RowPtr(y);
            for (int x = 0; x < target.Width(); ++x, p += 3) {
                const std::int64_t b = base[std::size_t(p[0] + p[1] + p[2])];
                for (int c = 0; c < 3; ++c)
                    p[c] = std::uint8_t(std::clamp<std::int64_t>(b + scaled[p[c]], 0, 255));
            }
        }
    };
}

void Saturation(Bitmap24& target, int factor) {
    RunRowPass(target, SaturationPass(factor));
}

}  // namespace pa
