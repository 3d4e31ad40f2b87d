/*
 * Runs poppler's pdfimages, pdfinfo and pdftoppm through the shell and parses either their text
 * output or the PPM files they write into a temporary folder, which is removed on return.
 * PdfImages and PdfPages turn listings into structs. RenderPdfPage and the Extract functions read
 * pixels back as blue-green-red bitmaps, and FindInk measures the drawn area. The Expect functions
 * combine these into gtest checks on a printed page. When a tool produces no output, the results
 * come back empty or zeroed.
 */
#include "PdfProbe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Fixtures.h"

namespace pa::test {

namespace {

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

// Reads the command's standard output to its end; each caller sends stderr to /dev/null. A failed
// popen gives empty text.
std::string Output(const std::string& command) {
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}

}  // namespace

std::vector<PdfImage> PdfImages(const std::filesystem::path& pdf) {
    std::istringstream lines(Output("pdfimages -list " + Quote(pdf.string()) + " 2>/dev/null"));
    std::vector<PdfImage> images;
    std::string line;
    std::getline(lines, line);  // heading
    std::getline(lines, line);  // rule
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        PdfImage image;
        std::string num, type, color, comp, bpc, interp;
        // A row must parse all ten leading columns or it is skipped. Only the page, size, encoding
        // and interpolation are kept.
        if (fields >> image.page >> num >> type >> image.width >> image.height >> color >> comp >> bpc >>
            image.encoding >> interp) {
            image.interpolate = interp == "yes";
            images.push_back(image);
        }
    }
    return images;
}

PdfPageSize PdfPages(const std::filesystem::path& pdf) {
    std::istringstream lines(Output("pdfinfo " + Quote(pdf.string()) + " 2>/dev/null"));
    PdfPageSize size;
    for (std::string line; std::getline(lines, line);) {
        // rfind at position 0 acts as a prefix test. The title is everything from the first
        // non-space after the label, so a blank title leaves it empty.
        if (line.rfind("Pages:", 0) == 0) size.pages = std::stoi(line.substr(6));
        if (line.rfind("Title:", 0) == 0 && line.find_first_not_of(' ', 6) != std::string::npos)
            size.title = line.substr(line.find_first_not_of(' ', 6));
        if (line.rfind("Page size:", 0) == 0)
            std::sscanf(line.c_str() + 10, "%lf x %lf", &size.widthPt, &size.heightPt);
    }
    return size;
}

namespace {

Bitmap24 ReadPpm(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    // Only binary P6 files with 8-bit samples are read. Anything else, including a file that does
    // not exist, gives an empty bitmap.
    if (!(in >> magic >> width >> height >> maxValue) || magic != "P6" || maxValue != 255) return {};
    // Skips the single whitespace byte between the header and the pixel data.
    in.get();
    Bitmap24 page = Bitmap24::Uninitialized(width, height);
    std::vector<char> row(3 * std::size_t(width));
    for (int y = 0; y < height; ++y) {
        in.read(row.data(), std::streamsize(row.size()));
        std::uint8_t* out = page.RowPtr(y);
        for (int x = 0; x < width; ++x) {  // red, green, blue to blue, green, red
            out[3 * x] = std::uint8_t(row[3 * x + 2]);
            out[3 * x + 1] = std::uint8_t(row[3 * x + 1]);
            out[3 * x + 2] = std::uint8_t(row[3 * x]);
        }
    }
    return page;
}

}  // namespace

Bitmap24 RenderPdfPage(const std::filesystem::path& pdf, int dpi) {
    TempDir dir;
    const std::filesystem::path prefix = dir.Path() / "page";
    // With -singlefile, pdftoppm writes prefix.ppm without a page number, which is the name read
    // back below.
    Output("pdftoppm -r " + std::to_string(dpi) + " -singlefile " + Quote(pdf.string()) + " " +
           Quote(prefix.string()) + " 2>/dev/null");
    return ReadPpm(prefix.string() + ".ppm");
}

Bitmap24 ExtractPdfImage(const std::filesystem::path& pdf) {
    TempDir dir;
    const std::filesystem::path prefix = dir.Path() / "image";
    // pdfimages numbers its outputs from -000, so the first picture on page 1 is image-000.ppm.
    Output("pdfimages -f 1 -l 1 " + Quote(pdf.string()) + " " + Quote(prefix.string()) + " 2>/dev/null");
    return ReadPpm(prefix.string() + "-000.ppm");
}

Bitmap24 ExtractPdfPicture(const std::filesystem::path& pdf) {
    TempDir dir;
    const std::filesystem::path prefix = dir.Path() / "image";
    Output("pdfimages -f 1 -l 1 " + Quote(pdf.string()) + " " + Quote(prefix.string()) + " 2>/dev/null");
    std::vector<Bitmap24> bands;
    // Reads image-000.ppm, image-001.ppm and so on until a number is missing. A band that fails to
    // read, or whose width differs from the first band's, rejects the whole result.
    for (int i = 0;; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "-%03d.ppm", i);
        if (!std::filesystem::exists(prefix.string() + name)) break;
        bands.push_back(ReadPpm(prefix.string() + name));
        if (bands.back().Empty() || bands.back().Width() != bands.front().Width()) return {};
    }
    int height = 0;
    for (const Bitmap24& band : bands) height += band.Height();
    if (bands.empty()) return {};
    Bitmap24 picture = Bitmap24::Uninitialized(bands.front().Width(), height);
    int y = 0;
    // Stacks the bands in file order, row by row; three bands of 100 rows fill rows 0 to 299.
    for (const Bitmap24& band : bands)
        for (int r = 0; r < band.Height(); ++r, ++y)
            std::memcpy(picture.RowPtr(y), band.RowPtr(r), band.RowBytes());
    return picture;
}

InkBox FindInk(const Bitmap24& page) {
    // A pixel of (190, 200, 205) sums to 595 and counts as ink, while (200, 200, 200) sums to 600
    // and does not.
    InkBox box;
    for (int y = 0; y < page.Height(); ++y) {
        const std::uint8_t* row = page.RowPtr(y);
        for (int x = 0; x < page.Width(); ++x) {
            // Edges drawn between pixels come out partly covered: only mostly covered ones count.
            if (row[3 * x] + row[3 * x + 1] + row[3 * x + 2] >= 600) continue;
            // Rows are scanned top to bottom, so top is set by the first ink row only and bottom
            // moves to each later one; left and right widen across all rows.
            if (box.left < 0 || x < box.left) box.left = x;
            if (box.top < 0) box.top = y;
            box.right = std::max(box.right, x);
            box.bottom = y;
        }
    }
    return box;
}

namespace {

// One page titled as the print job is, of the size given.
void ExpectOnePage(const std::filesystem::path& pdf, double widthPt, double heightPt) {
    // Page sizes are compared exactly as pdfinfo prints them, with no tolerance.
    const PdfPageSize page = PdfPages(pdf);
    EXPECT_EQ(page.pages, 1);
    EXPECT_EQ(page.title, "Pellucidart");
    EXPECT_EQ(page.widthPt, widthPt);
    EXPECT_EQ(page.heightPt, heightPt);
}

}  // namespace

void ExpectOnePicturePage(const std::filesystem::path& pdf, double widthPt, double heightPt, int pictureWidth,
                          int pictureHeight) {
    ExpectOnePage(pdf, widthPt, heightPt);
    const std::vector<PdfImage> images = PdfImages(pdf);
    // Stops here when the count is wrong, so images[0] is never read out of range.
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].width, pictureWidth);
    EXPECT_EQ(images[0].height, pictureHeight);
    EXPECT_EQ(images[0].encoding, "image") << "lossless";
    EXPECT_FALSE(images[0].interpolate) << "nearest pixel";
}

void ExpectBandedPicturePage(const std::filesystem::path& pdf, double widthPt, double heightPt,
                             int pictureWidth, int pictureHeight) {
    ExpectOnePage(pdf, widthPt, heightPt);
    const std::vector<PdfImage> images = PdfImages(pdf);
    ASSERT_FALSE(images.empty());
    int height = 0;
    // Every band must span the full picture width; only their heights add up to the picture's.
    for (const PdfImage& band : images) {
        EXPECT_EQ(band.page, 1);
        EXPECT_EQ(band.width, pictureWidth);
        EXPECT_EQ(band.encoding, "image") << "lossless";
        EXPECT_FALSE(band.interpolate) << "nearest pixel";
        height += band.height;
    }
    EXPECT_EQ(height, pictureHeight) << "the bands make the whole picture";
}

}  // namespace pa::test
