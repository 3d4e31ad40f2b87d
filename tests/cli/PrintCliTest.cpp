// The settings and print subcommands: the layout a settings file gives, and a PDF page laid out
// as File > Print lays it out, read back with poppler's tools.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "Fixtures.h"
#include "PdfProbe.h"
#include "files/BmpCodec.h"
#include "files/TemplateFile.h"
#include "workspace/Replay.h"

namespace pa {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string out, err;
};

using test::Slurp;
using test::Temporaries;

class PrintCli : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* bin = std::getenv("PA_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        cli_ = fs::path(bin) / "pellucidart-cli";
        test::WriteBytes(input_, EncodeBmp24(picture_));
        test::WriteBytes(TemplatePath(dir_.Path(), 1, 0),
                         ScrambleTemplate(EncodeBmp24(test::MakeGradient(3, 2)), 0x2010));
        fake_.Put(1, 0, "", test::MakeGradient(3, 2));
    }
    // With `addressSpace`, the tool runs with its address space capped to that many bytes.
    Outcome Exec(const std::string& args, long addressSpace = 0) {
        const fs::path out = dir_.Path() / "stdout", err = dir_.Path() / "stderr";
        // A capped run that hangs fails as one, after two minutes.
        const std::string cap =
            addressSpace ? "ulimit -v " + std::to_string(addressSpace / 1024) + "; exec timeout 120 " : "";
        const std::string command = cap + test::ShellQuote(cli_) + " " + args + " >" + test::ShellQuote(out) +
                                    " 2>" + test::ShellQuote(err);
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
    }
    fs::path Write(const char* name, const std::string& text) {
        const fs::path file = dir_.Path() / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    test::TempDir dir_;
    fs::path cli_, input_ = dir_.Path() / "in.bmp";
    const Bitmap24 picture_ = test::MakeUniform(1000, 700, 40, 80, 120);
    test::FakeTemplates fake_;
};

std::string Layout(const std::string& top, int center, const std::string& scale, int topUnit = 1) {
    return "Top=" + top + "\nLeft=20\nTopUnit=" + std::to_string(topUnit) +
           "\nLeftUnit=1\nCenter=" + std::to_string(center) + "\nScale=" + scale +
           "\nFitPage=1\nWidthUnit=1\nHeightUnit=1\nBorderBox=1\n";
}

// The text followed by line ends up to `size` bytes.
std::string Padded(std::string text, std::size_t size) {
    text.resize(size, '\n');
    return text;
}

TEST_F(PrintCli, SettingsPrintsTheLayoutWhateverTheFileHolds) {
    std::string garbage;
    for (int i = 0; i < 5000; ++i) garbage += char((i * 131) % 256);
    const struct {
        const char* name;
        std::string file, want;
    } kCases[] = {
        {"empty file: defaults", "", Layout("20", 1, "100")},
        {"values, names without case", "[printprew]\ntop = 2.5\nCENTER=0x0\nscale=79.29\nTopUnit=7\n",
         Layout("2.5", 0, "79.29", 7)},
        {"comma under a point locale", "[PrintPrew]\nTop=12,5\n", Layout("20", 1, "100")},
        {"center 5 is true", "[PrintPrew]\nCenter=5\n", Layout("20", 1, "100")},
        {"absurd values", "[PrintPrew]\nTop=1e308\nScale=nan\nTopUnit=99999999999\n",
         Layout("1e+308", 1, "100")},
        {"binary garbage", garbage + "\n[PrintPrew]\nScale=50\n", Layout("20", 1, "50")},
        {"a 1 MB line", "[PrintPrew]\nTop=" + std::string(1 << 20, '9') + "\n", Layout("20", 1, "100")},
        // A profile is a few lines: a larger file is damaged and gives the defaults, whatever it holds.
        {"64 KiB: read", Padded("[PrintPrew]\nScale=50\n", 64 << 10), Layout("20", 1, "50")},
        {"one byte over 64 KiB: defaults", Padded("[PrintPrew]\nScale=50\n", (64 << 10) + 1),
         Layout("20", 1, "100")},
        {"16 MB of line ends: defaults", "[PrintPrew]\nScale=50\n" + std::string(16 << 20, '\n'),
         Layout("20", 1, "100")},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Outcome run = Exec("settings " + test::ShellQuote(Write("cfg.ini", c.file)));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.want);
    }
    EXPECT_EQ(Exec("settings " + test::ShellQuote(dir_.Path() / "missing.ini")).status, 1);
    EXPECT_EQ(Exec("settings " + test::ShellQuote(dir_.Path())).status, 1);
    EXPECT_EQ(Exec("settings").status, 2);
}

TEST_F(PrintCli, PrintLaysThePictureOutAsTheMenuDoes) {
    const fs::path pdf = dir_.Path() / "out.pdf";
    const Outcome run =
        Exec("print " + test::ShellQuote(input_) + " " + test::ShellQuote(pdf) +
             " --page 8x11 --dpi 600 --step 1,0,-1,32768 --app-dir " + test::ShellQuote(dir_.Path()));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "0 1620 4800 3360\n");
    test::ExpectOnePicturePage(pdf, 576, 792, 1000, 700);
    const std::vector<AppliedStep> steps{{1, {.variant = 0, .value = std::nullopt, .edgeColor = 0x008000}}};
    EXPECT_TRUE(test::SamePixels(test::ExtractPdfImage(pdf), ReplaySteps(picture_, steps, fake_)));
    const test::InkBox ink = test::FindInk(test::RenderPdfPage(pdf, 60));
    EXPECT_NEAR(ink.top, 162, 1);
    EXPECT_NEAR(ink.bottom, 497, 1);
    EXPECT_EQ(ink.left, 0);
    EXPECT_EQ(ink.right, 479);
}

TEST_F(PrintCli, PrintReadsTheLayoutFile) {
    const struct {
        const char* name;
        std::string settings, args, want;
        bool blank;
    } kCases[] = {
        // 8.5 x 5.95 inches, 2.525 down: 2.525 x 300 lies just below 757.5 in binary.
        {"letter at 600 dpi by default", "", "", "0 1515 5100 3570\n", false},
        {"300 dpi", "", " --dpi 300", "0 757 2550 1785\n", false},
        {"centre off: 20 inches down, a blank page", "[PrintPrew]\nCenter=0\nFitPage=0\n", "",
         "12000 12000 6250 4375\n", true},
        {"half size in the middle", "[PrintPrew]\nFitPage=0\nScale=50\n", " --page 10x10",
         "1438 1906 3125 2188\n", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path pdf = dir_.Path() / "out.pdf";
        const std::string settings =
            c.settings.empty() ? "" : " --settings " + test::ShellQuote(Write("cfg.ini", c.settings));
        const Outcome run =
            Exec("print " + test::ShellQuote(input_) + " " + test::ShellQuote(pdf) + settings + c.args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.want);
        EXPECT_EQ(test::FindInk(test::RenderPdfPage(pdf, 20)).left < 0, c.blank);
    }
}

TEST_F(PrintCli, PrintFailuresLeaveNoPdf) {
    const fs::path pdf = dir_.Path() / "out.pdf";
    const std::string in = test::ShellQuote(input_) + " " + test::ShellQuote(pdf);
    const struct {
        const char* name;
        std::string args;
        int status;
    } kCases[] = {
        {"missing template", in + " --step 5,0,-1,0 --app-dir " + test::ShellQuote(dir_.Path()), 1},
        {"missing settings file", in + " --settings " + test::ShellQuote(dir_.Path() / "none.ini"), 1},
        {"missing input", test::ShellQuote(dir_.Path() / "none.bmp") + " " + test::ShellQuote(pdf), 1},
        {"not a pdf", test::ShellQuote(input_) + " " + test::ShellQuote(dir_.Path() / "out.png"), 2},
        {"dpi 0", in + " --dpi 0", 2},
        {"empty page", in + " --page 0x5", 2},
        {"page past 200 inches", in + " --page 8x1e9", 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Exec("print " + c.args).status, c.status);
        EXPECT_FALSE(fs::exists(pdf));
    }
}

// A print that fails for any reason leaves the PDF that was already at OUT as it was.
TEST_F(PrintCli, FailuresKeepThePdfThatWasThere) {
    const fs::path pdf = Write("keep.pdf", "the old PDF");
    const std::string in = test::ShellQuote(input_) + " " + test::ShellQuote(pdf);
    const struct {
        const char* name;
        std::string args;
    } kCases[] = {
        {"missing template", in + " --step 5,0,-1,0 --app-dir " + test::ShellQuote(dir_.Path())},
        {"missing settings file", in + " --settings " + test::ShellQuote(dir_.Path() / "none.ini")},
        {"missing input", test::ShellQuote(dir_.Path() / "none.bmp") + " " + test::ShellQuote(pdf)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Exec("print " + c.args).status, 1);
        EXPECT_EQ(Slurp(pdf), "the old PDF");
    }
    EXPECT_TRUE(Temporaries(dir_.Path()).empty());
}

// The PDF engine does not report write errors: the print finds them itself and says what the
// system said. The device is made here, so a mistake cannot replace the system's own.
TEST_F(PrintCli, APdfThatCannotBeWrittenIsAFailure) {
    const fs::path full = dir_.Path() / "full";
    if (::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "making a device needs root";
    const fs::path pdf = dir_.Path() / "out.pdf";
    fs::create_symlink(full, pdf);
    const Outcome run = Exec("print " + test::ShellQuote(input_) + " " + test::ShellQuote(pdf));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_character_file(full));
    EXPECT_TRUE(fs::is_symlink(pdf));
    EXPECT_TRUE(Temporaries(dir_.Path()).empty());
}

// A file system that fills up half-way: the old PDF stays, whole, and nothing else is left.
TEST_F(PrintCli, AFullDiskKeepsTheOldPdf) {
    const fs::path small = dir_.Path() / "small";
    fs::create_directory(small);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "mounting needs root";
    const fs::path pdf = small / "keep.pdf";
    std::ofstream(pdf, std::ios::binary) << "the old PDF";
    // Noise does not compress: the page needs far more than the 64 KiB.
    test::WriteBytes(input_, EncodeBmp24(test::MakeNoise(300, 200, 11)));
    const Outcome run = Exec("print " + test::ShellQuote(input_) + " " + test::ShellQuote(pdf));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
    EXPECT_EQ(Slurp(pdf), "the old PDF");
    EXPECT_EQ(Temporaries(small), std::vector<std::string>{});
    ::umount(small.c_str());
}

// A picture larger than a band reaches the engine in bands of whole rows that join without a seam
// or a shift: read back, they are the picture.
TEST_F(PrintCli, BandsJoinIntoTheWholePicture) {
    const Bitmap24 picture = test::MakeGradient(1500, 2000);  // 9 MB: three bands
    test::WriteBytes(input_, EncodeBmp24(picture));
    const fs::path pdf = dir_.Path() / "out.pdf";
    const Outcome run = Exec("print " + test::ShellQuote(input_) + " " + test::ShellQuote(pdf));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "75 0 4950 6600\n");
    test::ExpectBandedPicturePage(pdf, 612, 792, 1500, 2000);
    EXPECT_GT(test::PdfImages(pdf).size(), 1u);
    EXPECT_TRUE(test::SamePixels(test::ExtractPdfPicture(pdf), picture));
}

// Drawn at the printer's own resolution, stripes ten rows high land on their rows across the band
// edges (rows 932 and 1864): a band out of place by one row would put a stripe's edge where
// its middle should be.
TEST_F(PrintCli, BandsLandOnTheirRows) {
    Bitmap24 picture = test::MakeUniform(1500, 2000, 40, 80, 120);
    for (int y = 0; y < picture.Height(); ++y)
        if (y / 10 % 2) std::memset(picture.RowPtr(y), 220, picture.RowBytes());
    test::WriteBytes(input_, EncodeBmp24(picture));
    const fs::path pdf = dir_.Path() / "out.pdf";
    const fs::path layout = Write("cfg.ini", "[PrintPrew]\nCenter=0\nFitPage=0\nScale=100\nTop=0\nLeft=0\n");
    const Outcome run = Exec("print " + test::ShellQuote(input_) + " " + test::ShellQuote(pdf) +
                             " --page 16x22 --dpi 96 --settings " + test::ShellQuote(layout));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "0 0 1500 2000\n");
    ASSERT_GT(test::PdfImages(pdf).size(), 1u);
    const Bitmap24 page = test::RenderPdfPage(pdf, 96);
    ASSERT_GE(page.Height(), 2000);
    for (int y = 0; y < 2000; ++y) {
        if (y % 10 == 0 || y % 10 == 9) continue;  // a stripe's edge may be drawn part-covered
        const std::uint8_t* want = picture.RowPtr(y);
        for (int x = 1; x < 1499; ++x) {
            const std::uint8_t* got = page.RowPtr(y) + 3 * x;
            ASSERT_TRUE(std::abs(got[0] - want[0]) <= 3 && std::abs(got[2] - want[2]) <= 3)
                << "row " << y << " at " << x << " is not its stripe's";
        }
    }
}

// Scaled on the page, bands meet at fractions of a device pixel: nothing of the paper shows
// between them (poppler's colour arithmetic aside).
TEST_F(PrintCli, BandsLeaveNoSeamAtAnyScale) {
    test::WriteBytes(input_, EncodeBmp24(test::MakeUniform(1500, 2000, 40, 80, 120)));
    const fs::path pdf = dir_.Path() / "out.pdf";
    ASSERT_EQ(Exec("print " + test::ShellQuote(input_) + " " + test::ShellQuote(pdf)).status, 0);
    ASSERT_GT(test::PdfImages(pdf).size(), 1u);
    for (const int dpi : {23, 37, 61, 100, 150}) {
        SCOPED_TRACE(dpi);
        const Bitmap24 page = test::RenderPdfPage(pdf, dpi);
        const test::InkBox ink = test::FindInk(page);
        ASSERT_GE(ink.left, 0);
        // The picture's own edges may be drawn part-covered; everything inside is its colour.
        for (int y = ink.top + 1; y < ink.bottom; ++y) {
            for (int x = ink.left + 1; x < ink.right; ++x) {
                const std::uint8_t* pixel = page.RowPtr(y) + 3 * x;
                ASSERT_TRUE(std::abs(pixel[0] - 40) <= 2 && std::abs(pixel[1] - 80) <= 2 &&
                            std::abs(pixel[2] - 120) <= 2)
                    << "seam at " << x << ", " << y;
            }
        }
    }
}

// Printing a large picture with little memory: the page comes out whole, or the print says "Not
// enough memory" and leaves nothing; never a blank page or an ended program. Each try runs the tool
// with its address space capped, from just enough to start it to enough for the picture; the
// sanitizers' own reservations do not fit under such caps.
TEST_F(PrintCli, LittleMemoryPrintsTheWholePageOrSaysSo) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space cap does not work under AddressSanitizer";
#else
    constexpr long kMB = 1 << 20;
    const fs::path pdf = dir_.Path() / "out.pdf", tiny = dir_.Path() / "tiny.bmp";
    test::WriteBytes(tiny, EncodeBmp24(test::MakeGradient(8, 8)));
    test::WriteBytes(input_, EncodeBmp24(test::MakeGradient(4000, 4000)));  // 48 MB
    const auto print = [&](long cap, const fs::path& in) {
        std::error_code ignored;
        fs::remove(pdf, ignored);
        return Exec("print " + test::ShellQuote(in) + " " + test::ShellQuote(pdf), cap);
    };
    // Just enough for the tool and the toolkit: a tiny picture prints.
    long base = 64 * kMB;
    while (base < 1024 * kMB && print(base, tiny).status != 0) base += 16 * kMB;
    ASSERT_LT(base, 1024 * kMB) << "the tool did not run under any cap";
    int whole = 0, refused = 0;
    for (long cap = base; cap <= base + 320 * kMB; cap += 16 * kMB) {
        SCOPED_TRACE(std::to_string(cap / kMB) + " MB");
        const Outcome run = print(cap, input_);
        if (run.status == 0) {
            ++whole;
            test::ExpectBandedPicturePage(pdf, 612, 792, 4000, 4000);
        } else {
            ++refused;
            EXPECT_EQ(run.status, 1) << run.err;
            EXPECT_EQ(run.err.rfind("Not enough memory", 0), 0u) << run.err;
            EXPECT_FALSE(fs::exists(pdf));
        }
        EXPECT_TRUE(Temporaries(dir_.Path()).empty());
    }
    EXPECT_GT(refused, 0) << "no cap was tight enough to fail";
    EXPECT_GT(whole, 0) << "no cap was loose enough to print";
#endif
}

}  // namespace
}  // namespace pa
