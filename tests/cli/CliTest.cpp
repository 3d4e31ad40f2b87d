/*
 * Runs pellucidart-cli as a separate program through the shell and checks its exit status, its
 * standard streams and the files it writes. The fixture builds a temporary app folder holding
 * scrambled template BMPs and a 7x4 gradient input. Each template is also handed to an in-process
 * fake, so a test can build the expected picture with ApplyEffect and compare it pixel by pixel
 * with the tool's output. Tests cover rendering, replay, batch, the template command and the usage
 * text. Status 2 means wrong usage, refused before any picture is read; status 1 means a failure
 * while working.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Fixtures.h"
#include "files/BmpCodec.h"
#include "files/FileIO.h"
#include "files/JpegCodec.h"
#include "files/TemplateFile.h"
#include "workspace/ApplyEffect.h"

namespace pa {
namespace {

namespace fs = std::filesystem;
using test::MakeGradient;
using test::SamePixels;

// status is the exit code, or -1 when the shell did not exit normally (for example when it was
// killed by a signal); out and err are the whole captured streams.
struct Outcome {
    int status;
    std::string out, err;
};

using test::Slurp;

// A temporary app folder with a small template library, an input picture and a place for output.
class Cli : public ::testing::Test {
  protected:
    // A fatal failure here, such as a missing PA_BIN_DIR, stops the test before its body runs.
    // Kind 12 variant 0 gets two files, the "m" one and the plain one. The frame failure case
    // shows that the "m" file is looked up for a frame.
    void SetUp() override {
        const char* bin = std::getenv("PA_BIN_DIR");
        ASSERT_NE(bin, nullptr) << "PA_BIN_DIR names the folder of pellucidart-cli";
        cli_ = fs::path(bin) / "pellucidart-cli";
        input_ = dir_.Path() / "in.bmp";
        test::WriteBytes(input_, EncodeBmp24(MakeGradient(7, 4)));
        Put(1, 0, "", MakeGradient(3, 2));
        Put(10, 2, "", test::MakeUniform(2, 2, 200, 128, 255));
        Put(12, 0, "m", test::MakeUniform(1, 1, 0, 0, 51));
        Put(12, 0, "", test::MakeUniform(1, 1, 255, 255, 255));
    }
    // Writes the same picture to disk, encoded and scrambled, and into fake_. The tool and the
    // in-process engine then read identical templates, so any pixel difference comes from the
    // tool.
    void Put(int kind, int variant, const std::string& prefix, const Bitmap24& picture) {
        test::WriteBytes(TemplatePath(dir_.Path(), kind, variant, prefix),
                         ScrambleTemplate(EncodeBmp24(picture), 0x2010));
        fake_.Put(kind, variant, prefix, picture);
    }
    // The args text goes to the shell unchanged, so callers must wrap paths in ShellQuote. Both
    // streams are redirected into fixed files in dir_, which the next call overwrites.
    Outcome Exec(const std::string& args) {
        const fs::path out = dir_.Path() / "stdout", err = dir_.Path() / "stderr";
        const std::string command = test::ShellQuote(cli_.string()) + " " + args + " >" +
                                    test::ShellQuote(out.string()) + " 2>" + test::ShellQuote(err.string());
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
    }
    // The leading space lets this be appended directly after other arguments.
    std::string AppDir() const { return " --app-dir " + test::ShellQuote(dir_.Path().string()); }
    Bitmap24 ReadBmp(const fs::path& path) { return DecodeBmp(ReadWholeFile(path)); }

    test::TempDir dir_;
    fs::path cli_, input_;
    test::FakeTemplates fake_;
};

// Each case renders the same 7x4 gradient. The expected picture is stretched to 5x3 first when the
// case resizes, and only then gets the effect. No --color is given, so the engine side uses
// kDefaultEdgeColor.
TEST_F(Cli, RenderMatchesTheEngine) {
    const struct {
        const char* name;
        std::string args;
        int kind, variant;
        bool resize;
    } kCases[] = {{"preset", "--kind 1 --variant 0", 1, 0, false},
                  {"texture squeezed like a cell", "--kind 10 --variant 2 --resize 5x3", 10, 2, true},
                  {"frame", "--kind 12 --variant 0", 12, 0, false},
                  {"art with a slider value", "--kind 4 --variant 7 --value -40", 4, 7, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path out = dir_.Path() / "out.bmp";
        const Outcome run = Exec("render " + test::ShellQuote(input_) + " " + test::ShellQuote(out) + " " +
                                 c.args + AppDir());
        ASSERT_EQ(run.status, 0) << run.err;
        Bitmap24 want = MakeGradient(7, 4);
        if (c.resize) want = StretchNearest(want, 5, 3);
        // Only the kind-4 case passes --value, so only that case expects a value; every other case
        // expects none.
        const std::optional<int> value = c.kind == 4 ? std::optional<int>(-40) : std::nullopt;
        ApplyEffect(want, c.kind, {.variant = c.variant, .value = value, .edgeColor = kDefaultEdgeColor},
                    fake_);
        EXPECT_TRUE(SamePixels(ReadBmp(out), want));
    }
}

// A colour is plain decimal or 0x and hexadecimal digits; each form gives the same edge.
TEST_F(Cli, ColourInDecimalOrHex) {
    // "255" in decimal and 0xFF in hex are the same number, and the hex form accepts either case
    // in both its digits and its X. All four inputs must therefore produce the picture made with
    // edge colour 0x0000FF.
    Put(11, 1, "", MakeGradient(3, 3));
    Bitmap24 want = MakeGradient(7, 4);
    ApplyEffect(want, 11, {.variant = 1, .value = std::nullopt, .edgeColor = 0x0000FF}, fake_);
    for (const char* colour : {"255", "0xFF", "0x0000ff", "0X0000FF"}) {
        SCOPED_TRACE(colour);
        const fs::path out = dir_.Path() / "out.bmp";
        const Outcome run = Exec("render " + test::ShellQuote(input_) + " " + test::ShellQuote(out) +
                                 " --kind 11 --variant 1 --color " + colour + AppDir());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(SamePixels(ReadBmp(out), want));
    }
}

// The upper-case .JPG extension still selects JPEG output. The check decodes the file as JPEG and
// looks only at its width, because JPEG is lossy and its pixels would not match.
TEST_F(Cli, WritesJpegByExtension) {
    const fs::path out = dir_.Path() / "out.JPG";
    ASSERT_EQ(Exec("render " + test::ShellQuote(input_) + " " + test::ShellQuote(out) +
                   " --kind 1 --variant 0" + AppDir())
                  .status,
              0);
    EXPECT_EQ(DecodeJpeg(ReadWholeFile(out)).Width(), 7);
}

// A step is kind,variant,value,colour. A value of -1 means no value, which is why the expected
// steps use nullopt. The colour 32768 is 0x8000, so the expected edge colour is 0x008000. The two
// effects are applied in the order the steps were given.
TEST_F(Cli, ReplayAppliesStepsInOrder) {
    const fs::path out = dir_.Path() / "out.bmp";
    const Outcome run = Exec("replay " + test::ShellQuote(input_) + " " + test::ShellQuote(out) +
                             " --step 1,0,-1,32768 --step 10,2,-1,32768" + AppDir());
    ASSERT_EQ(run.status, 0) << run.err;
    Bitmap24 want = MakeGradient(7, 4);
    ApplyEffect(want, 1, {.variant = 0, .value = std::nullopt, .edgeColor = 0x008000}, fake_);
    ApplyEffect(want, 10, {.variant = 2, .value = std::nullopt, .edgeColor = 0x008000}, fake_);
    EXPECT_TRUE(SamePixels(ReadBmp(out), want));
}

// The template path is passed directly, so no --app-dir is needed. The tool prints the key colour
// on standard output and writes the unscrambled picture, which must equal the 3x2 gradient that
// Put stored.
TEST_F(Cli, TemplatePrintsTheKeyColour) {
    const fs::path out = dir_.Path() / "t.bmp";
    const Outcome run = Exec("template " + test::ShellQuote(TemplatePath(dir_.Path(), 1, 0).string()) + " " +
                             test::ShellQuote(out));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "key 0xFF2010\n");
    EXPECT_TRUE(SamePixels(ReadBmp(out), MakeGradient(3, 2)));
}

// Each failure must exit with 1, print exactly the expected text on standard error, and create no
// output file. The text file's message quotes 0x68 0x65, the bytes of "he" in "hello". No template
// for kind 5 is ever put, so that case names the missing file. Kind 12 variant 1 has no "m" file,
// so that case names it.
TEST_F(Cli, FailuresPrintTheMessageAndLeaveNoOutput) {
    const fs::path out = dir_.Path() / "out.bmp";
    const fs::path missing = dir_.Path() / "missing.jpg";
    const fs::path folder = dir_.Path() / "adir.bmp";
    fs::create_directories(folder);
    const fs::path text = dir_.Path() / "notes.jpg", empty = dir_.Path() / "empty.jpg";
    test::WriteBytes(text, {'h', 'e', 'l', 'l', 'o', '\n'});
    test::WriteBytes(empty, {});
    const struct {
        const char* name;
        std::string args, err;
    } kCases[] = {
        // The decoder's number and its own words.
        {"a text file named .jpg",
         "render " + test::ShellQuote(text) + " " + test::ShellQuote(out) + " --kind 1 --variant 0",
         "JPEG error #53: Not a JPEG file: starts with 0x68 0x65\n"},
        {"an empty .jpg",
         "render " + test::ShellQuote(empty) + " " + test::ShellQuote(out) + " --kind 1 --variant 0",
         "JPEG error #42: Empty input file\n"},
        {"a folder named like a picture",
         "render " + test::ShellQuote(folder.string()) + " " + test::ShellQuote(out) +
             " --kind 1 --variant 0",
         "Cannot open file \"" + folder.string() + "\". Is a directory\n"},
        {"missing input",
         "render " + test::ShellQuote(missing) + " " + test::ShellQuote(out) + " --kind 1 --variant 0",
         "Picture does not exists!\n" + missing.string() + "\n"},
        {"missing template",
         "render " + test::ShellQuote(input_) + " " + test::ShellQuote(out) + " --kind 5 --variant 0" +
             AppDir(),
         "Cannot open file \"" + TemplatePath(dir_.Path(), 5, 0).string() +
             "\". No such file or directory\n"},
        {"frame without its picture",
         "render " + test::ShellQuote(input_) + " " + test::ShellQuote(out) + " --kind 12 --variant 1" +
             AppDir(),
         "Cannot open file \"" + TemplatePath(dir_.Path(), 12, 1, "m").string() +
             "\". No such file or directory\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Outcome run = Exec(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
        // Every case shares the same out path, so an output left by any case would also fail all
        // later cases.
        EXPECT_FALSE(fs::exists(out));
    }
}

// A photo cut short is rendered as far as it decodes; the user hears that it is damaged.
TEST_F(Cli, ACutJpegRendersWithAWarning) {
    // Half of a 64x48 JPEG's bytes are kept. The run must still succeed, warn on standard error
    // with the program name and path, and write a picture at the full width of 64.
    std::vector<std::uint8_t> bytes = EncodeJpeg(MakeGradient(64, 48));
    bytes.resize(bytes.size() / 2);
    const fs::path cut = dir_.Path() / "cut.jpg", out = dir_.Path() / "out.bmp";
    test::WriteBytes(cut, bytes);
    const Outcome run = Exec("render " + test::ShellQuote(cut.string()) + " " +
                             test::ShellQuote(out.string()) + " --kind 2 --variant 0");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(
        run.err,
        "pellucidart-cli: " + cut.string() +
            ": The picture file is incomplete or damaged. Only the part that could be read is shown.\n");
    EXPECT_EQ(ReadBmp(out).Width(), 64);
}

// Every case must exit with 2, show the usage text on standard error and leave o.bmp uncreated.
// Numbers must be written exactly: a leading zero, a blank, a sign, a trailing comma or hex where
// decimal is expected is refused rather than read some other way. The "unknown output type" case
// writes to o.png, so it is judged by its status and message alone.
TEST_F(Cli, WrongUsageExitsWithTwo) {
    const std::string in = test::ShellQuote(input_), out = test::ShellQuote((dir_.Path() / "o.bmp").string());
    const struct {
        const char* name;
        std::string args;
    } kCases[] = {
        {"no command", ""},
        {"unknown command", "paint " + in + " " + out},
        {"no kind", "render " + in + " " + out + " --variant 1"},
        {"variant out of range", "render " + in + " " + out + " --kind 1 --variant 10"},
        {"base record is no family", "render " + in + " " + out + " --kind 0 --variant 0"},
        {"kind beyond the families", "render " + in + " " + out + " --kind 16 --variant 0"},
        {"value beyond the slider", "render " + in + " " + out + " --kind 4 --variant 6 --value 101"},
        {"replayed kind unknown", "replay " + in + " " + out + " --step 16,0,-1,0"},
        {"replayed value beyond the slider", "replay " + in + " " + out + " --step 4,7,256,0"},
        {"unknown output type", "render " + in + " o.png --kind 1 --variant 1"},
        {"bad colour", "render " + in + " " + out + " --kind 11 --variant 1 --color green"},
        {"colour with a leading zero (octal)",
         "render " + in + " " + out + " --kind 11 --variant 1 --color 010"},
        {"colour with a blank", "render " + in + " " + out + " --kind 11 --variant 1 --color ' 8'"},
        {"colour past 0xFFFFFF", "render " + in + " " + out + " --kind 11 --variant 1 --color 0x1000000"},
        {"colour hex with a sign", "render " + in + " " + out + " --kind 11 --variant 1 --color 0x-1"},
        {"bad step", "replay " + in + " " + out + " --step 1,2,3"},
        // Steps are four plain decimal integers: a slip is refused, never read as another step.
        {"step kind with a leading zero (octal 8)", "replay " + in + " " + out + " --step 010,0,-1,0"},
        {"step with a trailing comma", "replay " + in + " " + out + " --step 1,0,-1,0,"},
        {"step with a leading blank", "replay " + in + " " + out + " --step ' 1,0,-1,0'"},
        {"step value -0", "replay " + in + " " + out + " --step 1,0,-0,0"},
        {"step kind +1", "replay " + in + " " + out + " --step +1,0,-1,0"},
        {"step colour in hex", "replay " + in + " " + out + " --step 1,0,-1,0x8000"},
        {"batch step with a leading zero", "batch --out " + out + " --step 1,00,-1,0 " + in},
        {"kind with a leading zero", "render " + in + " " + out + " --kind 010 --variant 0"},
        {"jobs in hex", "batch --out " + out + " --jobs 0x2 " + in},
        {"unknown option", "render " + in + " " + out + " --kind 1 --variant 1 --fast 1"},
        {"batch without --out", "batch " + in},
        {"batch without photos", "batch --out " + out},
        {"batch with no jobs", "batch --out " + out + " --jobs 0 " + in},
        {"batch to png", "batch --out " + out + " --type png " + in}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Outcome run = Exec(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("usage: pellucidart-cli"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(dir_.Path() / "o.bmp"));
    }
}

// The usage list names every subcommand, exactly as the README shows it; asked for with --help it
// goes to standard output with status 0.
TEST_F(Cli, TheUsageListIsCompleteAndMatchesTheReadme) {
    // The expected usage text is built from the README's lines that are indented by four spaces
    // and start with "pellucidart-cli ". Lines containing " --out edited " are skipped. Each kept
    // line loses its indent and gains "usage: ". A bare run must print exactly that text on
    // standard error with status 2. --help, -h and help must print the same text on standard
    // output with status 0 and nothing on standard error.
    std::ifstream readme(PA_README);
    ASSERT_TRUE(readme) << PA_README;
    std::string documented, line;
    while (std::getline(readme, line))
        if (line.starts_with("    pellucidart-cli ") && line.find(" --out edited ") == std::string::npos)
            documented += "usage: " + line.substr(4) + "\n";
    const Outcome bare = Exec("");
    EXPECT_EQ(bare.status, 2);
    EXPECT_EQ(bare.err, documented);
    for (const char* name : {"render", "replay", "template", "sheet", "settings", "print", "update-info",
                             "update-check", "wallpaper", "batch"})
        EXPECT_NE(bare.err.find(std::string("usage: pellucidart-cli ") + name + " "), std::string::npos)
            << name;
    for (const char* ask : {"--help", "-h", "help"}) {
        SCOPED_TRACE(ask);
        const Outcome help = Exec(ask);
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out, bare.err);
        EXPECT_EQ(help.err, "");
    }
}

// Values no window could make are refused at once, before the picture is read: the input here does
// not even exist, so a refusal after loading would say so and exit with 1.
TEST_F(Cli, ValuesTheWindowCannotMakeAreRefusedBeforeLoading) {
    // The input file never exists. A range check made after loading would fail with status 1, so
    // status 2 shows the check comes first. A range of "-1" means the variant takes no value other
    // than -1. In the "second step" case the first step is valid, which shows that every step is
    // checked, not only the first.
    const std::string in = test::ShellQuote((dir_.Path() / "never-read.jpg").string()),
                      out = test::ShellQuote((dir_.Path() / "o.bmp").string());
    const struct {
        const char* name;
        std::string args, range;
    } kCases[] = {
        {"a million blur passes", "render " + in + " " + out + " --kind 4 --variant 4 --value 1000000",
         "1 to 30"},
        {"blur below its slider", "render " + in + " " + out + " --kind 4 --variant 4 --value 0", "1 to 30"},
        {"brightness above", "render " + in + " " + out + " --kind 4 --variant 7 --value 256", "-255 to 255"},
        {"brightness below", "render " + in + " " + out + " --kind 4 --variant 7 --value -256",
         "-255 to 255"},
        {"saturation above", "render " + in + " " + out + " --kind 4 --variant 8 --value 1556", "1 to 1555"},
        {"art variant without a slider", "render " + in + " " + out + " --kind 4 --variant 0 --value 3",
         "-1"},
        {"template family", "render " + in + " " + out + " --kind 6 --variant 3 --value 0", "-1"},
        {"replayed blur", "replay " + in + " " + out + " --step 4,4,1000000,0", "1 to 30"},
        {"second step", "replay " + in + " " + out + " --step 1,0,-1,0 --step 4,2,51,0", "2 to 50"},
        {"replayed sketch", "replay " + in + " " + out + " --step 3,2,7,0", "-1"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Outcome run = Exec(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("value must be " + c.range + " for kind"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("usage: pellucidart-cli"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(dir_.Path() / "o.bmp"));
    }
}

// Both ends of a range must be accepted: -255 for brightness and 30 for blur. -1 must be accepted
// for a kind 10 variant. Each command is split at its first space, so "render --kind ..." becomes
// "render", the quoted paths, then " --kind ..." with its space kept.
TEST_F(Cli, ValuesAtTheEndsOfTheSliderRun) {
    const fs::path out = dir_.Path() / "out.bmp";
    for (const char* args :
         {"render --kind 4 --variant 7 --value -255", "render --kind 4 --variant 4 --value 30",
          "render --kind 10 --variant 2 --value -1"}) {
        SCOPED_TRACE(args);
        const std::string command(args);
        const std::size_t space = command.find(' ');
        const Outcome run = Exec(command.substr(0, space) + " " + test::ShellQuote(input_) + " " +
                                 test::ShellQuote(out) + command.substr(space) + AppDir());
        EXPECT_EQ(run.status, 0) << run.err;
    }
}

// The second photo has a space, a non-ASCII letter and an upper-case .JPG extension in its name,
// and the output folder has a space in its name. With --jobs 2, each photo becomes
// <stem>_edited.jpg. Each result must match, byte for byte, what replay writes to a .jpg with the
// same steps.
TEST_F(Cli, BatchWritesWhatReplayWritesForEveryPhoto) {
    const std::string steps = " --step 1,0,-1,32768 --step 3,2,-1,0 --step 10,2,-1,32768";
    const fs::path second = dir_.Path() / "Zweites Bild ä.JPG", out = dir_.Path() / "out dir";
    test::WriteBytes(second, EncodeJpeg(MakeGradient(9, 6)));
    const Outcome run = Exec("batch --out " + test::ShellQuote(out) + " --jobs 2" + steps + AppDir() + " " +
                             test::ShellQuote(input_) + " " + test::ShellQuote(second));
    ASSERT_EQ(run.status, 0) << run.err;
    // Standard error is no terminal here: one line per photo, then the count.
    EXPECT_NE(run.err.find("[2/2] written"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("2 written\n"), std::string::npos) << run.err;
    for (const fs::path& photo : {input_, second}) {
        SCOPED_TRACE(photo.filename().string());
        const fs::path replayed = dir_.Path() / "replayed.jpg";
        ASSERT_EQ(
            Exec("replay " + test::ShellQuote(photo) + " " + test::ShellQuote(replayed) + steps + AppDir())
                .status,
            0);
        EXPECT_EQ(Slurp(out / (photo.stem().string() + "_edited.jpg")), Slurp(replayed));
    }
}

// One good photo and one missing photo give status 1 and a failure list. The good photo is still
// written; with no steps it equals the input gradient. The written file is then overwritten with
// "old" before the cases run.
TEST_F(Cli, BatchListsFailuresAndAsksBeforeReplacing) {
    const fs::path out = dir_.Path() / "out", missing = dir_.Path() / "missing.bmp";
    const std::string photos = " " + test::ShellQuote(input_) + " " + test::ShellQuote(missing);
    const Outcome first = Exec("batch --type bmp --out " + test::ShellQuote(out) + AppDir() + photos);
    EXPECT_EQ(first.status, 1);
    EXPECT_NE(first.err.find("1 written, 1 failed\nFailures:\n  " + missing.string() +
                             ": Picture does not exists! " + missing.string() + "\n"),
              std::string::npos)
        << first.err;
    EXPECT_TRUE(SamePixels(ReadBmp(out / "in_edited.bmp"), MakeGradient(7, 4)));

    test::WriteBytes(out / "in_edited.bmp", {'o', 'l', 'd'});
    const struct {
        const char* name;
        std::string option;
        int status;
        bool replaced;
        std::string err;  // when it matters
    } kCases[] = {{"unasked: nothing written", "", 1, false,
                   "1 of the output files exists already (" + (out / "in_edited.bmp").string() +
                       "); nothing was written. Add --existing skip or --existing replace.\n"},
                  {"skip existing", " --existing skip", 0, false, ""},
                  {"replace all", " --existing replace", 0, true, ""}};
    // The cases share that file, so their order matters. The unasked run and the skip run must
    // both still see "old", and only the last case replaces it.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Outcome run = Exec("batch --type bmp --out " + test::ShellQuote(out) + c.option + AppDir() +
                                 " " + test::ShellQuote(input_));
        EXPECT_EQ(run.status, c.status) << run.err;
        if (!c.err.empty()) {
            EXPECT_EQ(run.err, c.err);
        }
        EXPECT_EQ(Slurp(out / "in_edited.bmp") == "old", !c.replaced);
    }
}

}  // namespace
}  // namespace pa
