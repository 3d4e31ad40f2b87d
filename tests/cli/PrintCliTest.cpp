// The settings and print subcommands: the layout a settings file gives, and a PDF page laid out
// as File > Print lays it out, read back with poppler's tools.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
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

std::string Quote(const fs::path& p) {
    std::string quoted(1, '\'');
    quoted += p.string();
    quoted += '\'';
    return quoted;
}

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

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
    Outcome Exec(const std::string& args) {
        const fs::path out = dir_.Path() / "stdout", err = dir_.Path() / "stderr";
        const std::string command = Quote(cli_) + " " + args + " >" + Quote(out) + " 2>" + Quote(err);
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
        const Outcome run = Exec("settings " + Quote(Write("cfg.ini", c.file)));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.want);
    }
    EXPECT_EQ(Exec("settings " + Quote(dir_.Path() / "missing.ini")).status, 1);
    EXPECT_EQ(Exec("settings " + Quote(dir_.Path())).status, 1);
    EXPECT_EQ(Exec("settings").status, 2);
}

TEST_F(PrintCli, PrintLaysThePictureOutAsTheMenuDoes) {
    const fs::path pdf = dir_.Path() / "out.pdf";
    const Outcome run = Exec("print " + Quote(input_) + " " + Quote(pdf) +
                             " --page 8x11 --dpi 600 --step 1,0,-1,32768 --app-dir " + Quote(dir_.Path()));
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
            c.settings.empty() ? "" : " --settings " + Quote(Write("cfg.ini", c.settings));
        const Outcome run = Exec("print " + Quote(input_) + " " + Quote(pdf) + settings + c.args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.want);
        EXPECT_EQ(test::FindInk(test::RenderPdfPage(pdf, 20)).left < 0, c.blank);
    }
}

TEST_F(PrintCli, PrintFailuresLeaveNoPdf) {
    const fs::path pdf = dir_.Path() / "out.pdf";
    const std::string in = Quote(input_) + " " + Quote(pdf);
    const struct {
        const char* name;
        std::string args;
        int status;
    } kCases[] = {
        {"missing template", in + " --step 5,0,-1,0 --app-dir " + Quote(dir_.Path()), 1},
        {"missing settings file", in + " --settings " + Quote(dir_.Path() / "none.ini"), 1},
        {"missing input", Quote(dir_.Path() / "none.bmp") + " " + Quote(pdf), 1},
        {"not a pdf", Quote(input_) + " " + Quote(dir_.Path() / "out.png"), 2},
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

}  // namespace
}  // namespace pa
