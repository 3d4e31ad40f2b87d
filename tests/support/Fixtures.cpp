/*
 * Helpers shared by the tests: pictures made to a pattern, a uniform colour or seeded noise; pixel
 * access in blue-green-red byte order; and a pixel comparison that reports the first difference.
 * Also here are temporary folders removed with their contents, small file utilities, and an
 * in-memory template store that counts its loads.
 */
#include "Fixtures.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace pa::test {

Bitmap24 MakeGradient(int width, int height) {
    Bitmap24 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel(picture, x, y,
                     {(7 * x + 3 * y) & 255, (11 * x + 5 * y + 1) & 255, (13 * x + 17 * y + 2) & 255});
    return picture;
}

Bitmap24 MakeUniform(int width, int height, std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
    Bitmap24 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) SetPixel(picture, x, y, {blue, green, red});
    return picture;
}

Bitmap24 MakeGrey(int width, int height, int v) {
    return MakeUniform(width, height, std::uint8_t(v), std::uint8_t(v), std::uint8_t(v));
}

Bgr PixelAt(const Bitmap24& picture, int x, int y) {
    // Each pixel is 3 bytes in its row, blue first; x and y must lie inside the picture.
    const std::uint8_t* p = picture.RowPtr(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

void SetPixel(Bitmap24& picture, int x, int y, Bgr colour) {
    std::uint8_t* p = picture.RowPtr(y) + 3 * x;
    p[0] = std::uint8_t(colour.b);
    p[1] = std::uint8_t(colour.g);
    p[2] = std::uint8_t(colour.r);
}

::testing::AssertionResult SamePixels(const Bitmap24& actual, const Bitmap24& expected) {
    // Sizes are compared first, so the byte loop below never reads past a smaller picture.
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
        return ::testing::AssertionFailure() << "size " << actual.Width() << "x" << actual.Height()
                                             << ", expected " << expected.Width() << "x" << expected.Height();
    static const char* kChannel[] = {"blue", "green", "red"};
    // Compares only the first 3 × width bytes of each row. i / 3 is the column and i % 3 the
    // channel.
    for (int y = 0; y < actual.Height(); ++y)
        for (int i = 0; i < 3 * actual.Width(); ++i)
            if (actual.RowPtr(y)[i] != expected.RowPtr(y)[i])
                return ::testing::AssertionFailure()
                       << "first difference at (" << i / 3 << ", " << y << ") " << kChannel[i % 3] << ": "
                       << int(actual.RowPtr(y)[i]) << ", expected " << int(expected.RowPtr(y)[i]);
    return ::testing::AssertionSuccess();
}

TempDir::TempDir() {
    // The process id keeps parallel test processes apart, and the counter keeps folders within one
    // process apart.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("pa-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clears a folder left by an earlier process that had the same id.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Errors are ignored, so the destructor never throws.
    std::filesystem::remove_all(path_, ignored);
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // Creates missing folders first; the temporary stream writes and closes within the statement.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string ShellQuote(const std::filesystem::path& path) {
    // Wraps the path in single quotes, with no escaping inside.
    return "'" + path.string() + "'";
}

std::vector<std::string> Temporaries(const std::filesystem::path& folder) {
    std::vector<std::string> found;
    // Any name containing .~, at any depth, counts as a temporary.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.path().filename().string().find(".~") != std::string::npos)
            found.push_back(entry.path().string());
    return found;
}

Bitmap24 MakeNoise(int width, int height, std::uint32_t seed) {
    Bitmap24 picture(width, height);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y)
        for (std::uint8_t& v : picture.Row(y)) v = std::uint8_t(random());
    return picture;
}

void FakeTemplates::Put(int kind, int variant, std::string prefix, Bitmap24 picture) {
    // A second Put for the same kind, variant and prefix replaces the picture.
    pictures_[{kind, variant, std::move(prefix)}] = std::move(picture);
}

TemplatePicture FakeTemplates::Load(int kind, int variant, std::string_view prefix) const {
    // Counts every call, including ones that throw.
    ++loads;
    const auto it = pictures_.find({kind, variant, std::string(prefix)});
    // A missing key fails with the same kind of error as a file that cannot be opened.
    if (it == pictures_.end()) throw std::runtime_error("Cannot open file \"fake\". No such file");
    return {it->second, 0};
}

}  // namespace pa::test
