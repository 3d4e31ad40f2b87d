#pragma once
// Small pictures made in code and whole-picture comparisons for the engine's tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "FileBytes.h"
#include "effects/Bitmap24.h"
#include "effects/TemplateSource.h"

namespace pa::test {

// Every channel differs from its neighbours: blue = 7x + 3y, green = 11x + 5y + 1, red = 13x + 17y + 2 (mod
// 256).
Bitmap24 MakeGradient(int width, int height);
Bitmap24 MakeUniform(int width, int height, std::uint8_t blue, std::uint8_t green, std::uint8_t red);
// Every channel of every pixel is v.
Bitmap24 MakeGrey(int width, int height, int v);

Bgr PixelAt(const Bitmap24& picture, int x, int y);
void SetPixel(Bitmap24& picture, int x, int y, Bgr colour);

// Equal sizes and pixels; otherwise names the first differing (x, y, channel).
::testing::AssertionResult SamePixels(const Bitmap24& actual, const Bitmap24& expected);

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Writes bytes to a file, making its folders.
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
// A whole file as text; empty when it cannot be read.
std::string Slurp(const std::filesystem::path& path);
// A path in single quotes, for a command line run by the shell (the tests' paths hold no quote).
std::string ShellQuote(const std::filesystem::path& path);
// The temporary files writes leave only while they run (".~" in the name), anywhere below the folder.
std::vector<std::string> Temporaries(const std::filesystem::path& folder);
// Every byte from one pseudo-random sequence, row by row: no structure for a fault to hide behind.
Bitmap24 MakeNoise(int width, int height, std::uint32_t seed = 1);

// Templates kept in memory, keyed by (kind, variant, prefix); a missing one throws like a missing file.
class FakeTemplates : public TemplateSource {
  public:
    void Put(int kind, int variant, std::string prefix, Bitmap24 picture);
    TemplatePicture Load(int kind, int variant, std::string_view prefix) const override;
    mutable int loads = 0;

  private:
    std::map<std::tuple<int, int, std::string>, Bitmap24> pictures_;
};

}  // namespace pa::test
