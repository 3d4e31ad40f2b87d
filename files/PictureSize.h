#pragma once
// A picture file's width and height from its header, without decoding: enough to plan memory for
// many photos before any of them is read whole.
#include <filesystem>
#include <optional>

namespace pa {

struct PictureSize {
    int width = 0, height = 0;
};

// The size a .bmp, .jpg or .jpeg file (by extension) declares; nothing when the file cannot be
// read or its header makes no sense. The decoder still checks everything when the file is loaded.
std::optional<PictureSize> PeekPictureSize(const std::filesystem::path& path);

}  // namespace pa
