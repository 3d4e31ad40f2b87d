#pragma once
// Whole-file reads and all-or-nothing writes, with the user-facing messages.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

namespace pa {

// Throws PictureError("Cannot open file \"%s\". %s") when the file cannot be read.
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path);

// What a write does when the target exists: replace it, or keep it and fail with FileExistsError.
enum class ExistingFile { Replace, Keep };

// Writes through a temporary file in the same folder, then renames it over the target, so the
// target is either the old file or the complete new one. The temporary is removed on failure.
// Throws PictureError("Cannot create file \"%s\". %s").
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         ExistingFile existing = ExistingFile::Replace);

}  // namespace pa
