#pragma once
// Reads a picture as if it had been resized with StretchNearest to another size, without making
// the resized copy: full-size steps stay within one picture's worth of memory.
#include <cstdint>
#include <vector>

#include "Bitmap24.h"
#include "Pixels.h"

namespace pa {

class NearestSampler {
  public:
    // source must not be empty.
    NearestSampler(const Bitmap24& source, int width, int height)
        : source_(source),
          rows_(NearestMap(source.Height(), height)),
          offsets_(NearestMap(source.Width(), width)) {
        for (int& x : offsets_) x *= 3;
    }
    // Source row for destination row y.
    const std::uint8_t* Row(int y) const { return source_.RowPtr(rows_[std::size_t(y)]); }
    // Byte offset within a source row of destination column x.
    int Offset(int x) const { return offsets_[std::size_t(x)]; }

  private:
    const Bitmap24& source_;
    std::vector<int> rows_;
    std::vector<int> offsets_;
};

}  // namespace pa
