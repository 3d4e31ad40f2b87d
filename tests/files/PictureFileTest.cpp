/*
 * Checks the file layer that sits between the program and the codecs. Loading picks the decoder
 * from the file extension alone and reports refusals through the message callback. Decoder errors
 * are thrown as PictureError, and in both cases the caller's picture is left untouched. Saving
 * writes a whole new file that replaces the old one only on success, writes through symbolic
 * links, keeps permissions and leaves no temporaries. The out-of-memory test runs this same test
 * binary again in a child process whose address space is capped, and reads its verdict from the
 * child's output.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

#include "Fixtures.h"
#include "files/BmpCodec.h"
#include "files/FileIO.h"
#include "files/JpegCodec.h"
#include "files/PictureError.h"
#include "files/PictureFile.h"
#include "files/TemplateFile.h"

namespace pa {
namespace {

namespace fs = std::filesystem;
using test::MakeGradient;
using test::SamePixels;
using test::TempDir;
using test::WriteBytes;

// Only jpg, jpeg and bmp load, in any letter case. A valid BMP with no extension is still refused,
// so the contents never choose the decoder.
TEST(LoadPictureFile, ChoosesTheDecoderByExtensionInAnyCase) {
    TempDir dir;
    const Bitmap24 picture = MakeGradient(7, 4);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool loads;
    } kCases[] = {{"a.JPG", EncodeJpeg(picture), true},  {"b.Jpeg", EncodeJpeg(picture), true},
                  {"c.jpeg", EncodeJpeg(picture), true}, {"d.BMP", EncodeBmp24(picture), true},
                  {"e.bmp", EncodeBmp24(picture), true}, {"f.jpe", EncodeJpeg(picture), false},
                  {"g.png", EncodeJpeg(picture), false}, {"noextension", EncodeBmp24(picture), false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir.Path() / c.name, c.bytes);
        // The target is filled beforehand, so a refusal can be checked to leave it unchanged.
        Bitmap24 target = MakeGradient(2, 2);
        std::vector<std::string> shown;
        const bool loaded =
            LoadPictureFile(dir.Path() / c.name, target, [&](const std::string& m) { shown.push_back(m); });
        EXPECT_EQ(loaded, c.loads);
        if (c.loads) {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(target.Width(), 7);
            EXPECT_EQ(target.Height(), 4);
        } else {
            EXPECT_EQ(shown, std::vector<std::string>{"Picture format must be bmp, jpeg or jpg!"});
            EXPECT_TRUE(SamePixels(target, MakeGradient(2, 2)));
        }
    }
}

TEST(LoadPictureFile, MissingFileIsRefusedWithItsPath) {
    TempDir dir;
    const fs::path path = dir.Path() / "gone.jpg";
    Bitmap24 target = MakeGradient(3, 3);
    std::string shown;
    EXPECT_FALSE(LoadPictureFile(path, target, [&](const std::string& m) { shown = m; }));
    // The message is the fixed text and the path, joined by a carriage return.
    EXPECT_EQ(shown, "Picture does not exists!\r" + path.string());
    EXPECT_TRUE(SamePixels(target, MakeGradient(3, 3)));
}

// A decoder error is thrown rather than sent to the callback (none is given here). The extension
// alone picks the decoder, so BMP bytes named .jpg reach the JPEG decoder.
TEST(LoadPictureFile, DecoderErrorsPropagateAndLeaveThePictureAlone) {
    TempDir dir;
    WriteBytes(dir.Path() / "bitmap.jpg", EncodeBmp24(MakeGradient(5, 5)));
    WriteBytes(dir.Path() / "jpeg.bmp", EncodeJpeg(MakeGradient(5, 5)));
    const struct {
        const char* name;
        const char* message;
    } kCases[] = {{"bitmap.jpg", "JPEG error #53: Not a JPEG file: starts with 0x42 0x4d"},
                  {"jpeg.bmp", "Bitmap image is not valid"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Bitmap24 target = MakeGradient(3, 3);
        try {
            LoadPictureFile(dir.Path() / c.name, target, {});
            ADD_FAILURE() << "loaded";
        } catch (const PictureError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_TRUE(SamePixels(target, MakeGradient(3, 3)));
    }
}

TEST(WritePictureFile, WritesTheChosenFormat) {
    TempDir dir;
    const Bitmap24 picture = MakeGradient(7, 4);
    WritePictureFile(picture, dir.Path() / "out.bmp", PictureFormat::Bmp);
    EXPECT_TRUE(SamePixels(DecodeBmp(ReadWholeFile(dir.Path() / "out.bmp")), picture));
    // The format follows the caller's choice, not the name.
    WritePictureFile(picture, dir.Path() / "named.bmp", PictureFormat::Jpeg);
    const auto jpeg = ReadWholeFile(dir.Path() / "named.bmp");
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    EXPECT_EQ(DecodeJpeg(jpeg).Width(), 7);
    // Nothing else is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

TEST(WritePictureFile, FailureNamesTheFileAndLeavesNothingBehind) {
    TempDir dir;
    const fs::path path = dir.Path() / "no-such-folder" / "out.jpg";
    try {
        // The folder does not exist, so creating the file fails, and the message names the path
        // and the system's reason.
        WritePictureFile(MakeGradient(3, 3), path, PictureFormat::Jpeg);
        FAIL() << "written";
    } catch (const PictureError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + path.string() + "\". No such file or directory");
    }
    // A failed save must not create the missing parent folder.
    EXPECT_FALSE(fs::exists(dir.Path() / "no-such-folder"));
}

TEST(WriteFileAtomically, AFailedSaveKeepsTheExistingFile) {
    TempDir dir;
    // A folder in the way: the new file is written beside it but cannot take its place.
    const fs::path blocked = dir.Path() / "blocked.bmp";
    // The path is a folder with something inside, so the finished new file cannot be moved into
    // its place.
    fs::create_directories(blocked / "inside");
    EXPECT_THROW(WriteFileAtomically(blocked, std::vector<std::uint8_t>(10, 1)), PictureError);
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    // An encoder failure happens before anything touches the old file.
    const fs::path existing = dir.Path() / "old.jpg";
    WriteBytes(existing, {1, 2, 3});
    // An empty picture makes the encoder fail before any file is opened, so the old bytes stay.
    EXPECT_THROW(WritePictureFile(Bitmap24(), existing, PictureFormat::Jpeg), PictureError);
    EXPECT_EQ(ReadWholeFile(existing), (std::vector<std::uint8_t>{1, 2, 3}));
    // Only blocked.bmp and old.jpg remain, so no temporary was left by either failure.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2)
        << "no temporaries left";
}

TEST(WriteFileAtomically, ReplacesTheOldContentWhole) {
    TempDir dir;
    const fs::path path = dir.Path() / "a.bin";
    WriteBytes(path, std::vector<std::uint8_t>(1000, 7));
    // The result is exactly two bytes, so none of the 1000 old bytes are left at the end.
    WriteFileAtomically(path, std::vector<std::uint8_t>{9, 9});
    EXPECT_EQ(ReadWholeFile(path), (std::vector<std::uint8_t>{9, 9}));
}

// Folders, pipes and devices are never read as pictures: a folder reports a size of its own that no
// buffer should be made for.
TEST(ReadWholeFile, OnlyRegularFilesAreRead) {
    TempDir dir;
    const fs::path folder = dir.Path() / "adir.bmp";
    fs::create_directories(folder / "1");
    const fs::path pipe = dir.Path() / "pipe.jpg";
    // Opening a named pipe for reading would wait for a writer, so ReadWholeFile must refuse it
    // before opening.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        const char* name;
        std::function<void()> read;
        std::string message;
    } kCases[] = {
        {"folder", [&] { ReadWholeFile(folder); },
         "Cannot open file \"" + folder.string() + "\". Is a directory"},
        {"folder opened as a picture",
         [&] {
             Bitmap24 picture;
             LoadPictureFile(folder, picture, {});
         },
         "Cannot open file \"" + folder.string() + "\". Is a directory"},
        {"folder as a template", [&] { LoadTemplatePicture(folder / ".." / "adir.bmp"); },
         "Cannot open file \"" + (folder / ".." / "adir.bmp").string() + "\". Is a directory"},
        {"pipe, which would wait for a writer", [&] { ReadWholeFile(pipe); },
         "Cannot open file \"" + pipe.string() + "\". No such device"},
        {"device", [] { ReadWholeFile("/dev/zero"); }, "Cannot open file \"/dev/zero\". No such device"},
    };
    // Each case must throw a PictureError whose text names the path and the reason.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        try {
            c.read();
            ADD_FAILURE() << "read";
        } catch (const PictureError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

// A file cut short still opens with what could be decoded, and the caller hears that it is damaged.
TEST(LoadPictureFile, ACutJpegOpensWithANotice) {
    TempDir dir;
    std::vector<std::uint8_t> whole = EncodeJpeg(MakeGradient(64, 48));
    WriteBytes(dir.Path() / "whole.jpg", whole);
    whole.resize(whole.size() / 2);
    WriteBytes(dir.Path() / "cut.jpg", whole);
    const struct {
        const char* name;
        std::vector<std::string> notices;
    } kCases[] = {{"whole.jpg", {}}, {"cut.jpg", {kPictureDamaged}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Bitmap24 picture;
        std::vector<std::string> errors, notices;
        // Errors and notices go to separate callbacks. A cut file still loads at full size, gives
        // one kPictureDamaged notice and no error.
        ASSERT_TRUE(LoadPictureFile(
            dir.Path() / c.name, picture, [&](const std::string& m) { errors.push_back(m); },
            [&](const std::string& m) { notices.push_back(m); }));
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(notices, c.notices);
        EXPECT_EQ(picture.Width(), 64);
        EXPECT_EQ(picture.Height(), 48);
    }
}

// Saving over a link writes the file it points to, as an editor does; the link stays a link, and
// an existing file keeps its permissions. A dangling link gets its file created.
TEST(WritePictureFile, WritesThroughLinksAndKeepsPermissions) {
    TempDir dir;
    const Bitmap24 picture = MakeGradient(7, 4);
    fs::create_directories(dir.Path() / "real");
    const fs::path target = dir.Path() / "real" / "photo.bmp";
    WriteBytes(target, {1, 2, 3});
    // Gives the target mode 0640, so the save can be checked to keep it rather than use the
    // default for new files.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const fs::path link = dir.Path() / "link.bmp";
    // A relative link, resolved from the link's own folder.
    fs::create_symlink(fs::path("real") / "photo.bmp", link);
    const fs::path dangling = dir.Path() / "dangling.bmp";
    // An absolute link to a file that does not exist yet; saving through it must create new.bmp.
    fs::create_symlink(dir.Path() / "real" / "new.bmp", dangling);

    WritePictureFile(picture, link, PictureFormat::Bmp);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(SamePixels(DecodeBmp(ReadWholeFile(target)), picture));
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask 07777 also covers the setuid, setgid and sticky bits, so these must match too.
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    WritePictureFile(picture, dangling, PictureFormat::Jpeg);
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(DecodeJpeg(ReadWholeFile(dir.Path() / "real" / "new.bmp")).Width(), 7);
    // Only photo.bmp and new.bmp are in the folder afterwards.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path() / "real"), fs::directory_iterator()), 2)
        << "no temporaries left";
}

// Names are the file system's bytes: one that is not valid UTF-8 loads and saves like any other.
TEST(WritePictureFile, NamesThatAreNotUtf8) {
    TempDir dir;
    // 0xe9 followed by '-' and a lone 0xff are not valid UTF-8. The path keeps them as raw bytes.
    const fs::path path = dir.Path() / std::string("caf\xe9-\xff.jpg");
    WritePictureFile(MakeGradient(5, 3), path, PictureFormat::Jpeg);
    Bitmap24 picture;
    ASSERT_TRUE(LoadPictureFile(path, picture, {}));
    EXPECT_EQ(picture.Width(), 5);
}

// Both allocation failures get the same fixed words. JpegError 53 gives only its number, while 42
// also gets its message.
TEST(ErrorText, RunningOutOfMemoryInTheProgramsOwnWords) {
    EXPECT_EQ(ErrorText(std::bad_alloc()), "Not enough memory");
    EXPECT_EQ(ErrorText(std::bad_array_new_length()), "Not enough memory");
    EXPECT_EQ(ErrorText(JpegError(53)), "JPEG error #53");
    EXPECT_EQ(ErrorText(JpegError(42)), "JPEG error #42: Empty input file");
    EXPECT_EQ(ErrorText(std::runtime_error("Cannot open file \"x\". Is a directory")),
              "Cannot open file \"x\". Is a directory");
}

// Memory that runs out while a large JPEG is saved: a clean "not enough memory" and the old file
// untouched, whichever allocation fails. Each try runs in a fresh copy of this program whose address
// space is capped just above what it holds; the sanitizers' own reservations do not fit under such
// a cap.
constexpr const char* kCapEnvironment = "PA_TEST_MEMORY_CAP";

// Noise does not compress, so the encoded picture is large.
Bitmap24 NoisePicture() {
    // The seed is fixed, so every run and every child process builds the same 2400 x 1600 picture.
    Bitmap24 picture(2400, 1600);
    std::mt19937 random(7);
    for (int y = 0; y < picture.Height(); ++y)
        for (std::size_t i = 0; i < picture.RowBytes(); ++i) picture.RowPtr(y)[i] = std::uint8_t(random());
    return picture;
}

TEST(WriteJpegFile, RunningOutOfMemoryMidwayKeepsTheOldFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space cap does not work under AddressSanitizer";
#else
    // Only the child process sees this variable. It measures itself, caps its memory, tries the
    // save and prints the result.
    if (const char* cap = std::getenv(kCapEnvironment)) {  // the capped copy
        const std::string headroomAndPath = cap;           // "BYTES:PATH"
        const std::size_t colon = headroomAndPath.find(':');
        // std::stol stops at the colon, and the path is the rest after it.
        const long headroom = std::stol(headroomAndPath.substr(0, colon));
        const Bitmap24 picture = NoisePicture();
        long pages = 0;
        // The first field of /proc/self/statm is the process's total size in pages, read after the
        // picture is built.
        std::ifstream("/proc/self/statm") >> pages;
        // The limit is the current size plus the headroom. For example, 50000 pages of 4096 bytes
        // with 65536 bytes of headroom gives 204865536 bytes.
        const rlim_t limit = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + rlim_t(headroom);
        const rlimit capped{limit, limit};
        ::setrlimit(RLIMIT_AS, &capped);
        std::string said = "saved";
        try {
            WriteJpegFile(picture, headroomAndPath.substr(colon + 1));
        } catch (const std::bad_alloc&) {
            // A std::bad_alloc that leaves the save still gives the program's own words.
            said = kNotEnoughMemory;  // as the window and the command line say it
        } catch (const std::exception& e) {
            said = e.what();
        }
        // Starts on a new line after gtest's output, so the parent can find the SAID: marker.
        // Output is flushed before the immediate exit.
        std::printf("\nSAID:%s\n", said.c_str());
        std::fflush(stdout);
        ::_exit(0);
    }
    TempDir dir;
    const fs::path path = dir.Path() / "old.jpg";
    const std::vector<std::uint8_t> old = {1, 2, 3, 4};
    int cleanFailures = 0;
    // Headroom ranges from none to 64 MiB, so tight limits fail and loose ones should let the save
    // finish.
    for (const long headroom : {0L, 1L << 16, 1L << 18, 1L << 20, 1L << 22, 1L << 24, 1L << 26}) {
        SCOPED_TRACE(headroom);
        // The old file is written again for each try, since a successful save replaces it.
        WriteBytes(path, old);
        // Runs this same binary through /proc/<pid>/exe, filtered to this test. The variable
        // passes the headroom and the quoted path.
        const std::string command =
            std::string(kCapEnvironment) + "=" + std::to_string(headroom) + ":'" + path.string() +
            "' /proc/" + std::to_string(::getpid()) +
            "/exe --gtest_filter=WriteJpegFile.RunningOutOfMemoryMidwayKeepsTheOldFile";
        FILE* child = ::popen(command.c_str(), "r");
        ASSERT_NE(child, nullptr);
        std::string output;
        char buffer[256];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, child)) > 0;) output.append(buffer, n);
        const int status = ::pclose(child);
        // The child must finish normally whatever it reports. A crash or a signal from the memory
        // limit counts as failure.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the copy died: " << output;
        const std::size_t at = output.find("SAID:");
        ASSERT_NE(at, std::string::npos) << output;
        // Takes the text between SAID: and the end of that line.
        const std::string said = output.substr(at + 5, output.find('\n', at) - at - 5);
        if (said == "saved") {
            EXPECT_EQ(DecodeJpeg(ReadWholeFile(path)).Width(), 2400);
        } else {
            // rfind with position 0 only checks the start, so the text must begin with
            // kNotEnoughMemory.
            EXPECT_EQ(said.rfind(kNotEnoughMemory, 0), 0u) << said;
            EXPECT_EQ(ReadWholeFile(path), old);
            ++cleanFailures;
        }
        // Only old.jpg remains, whether the save succeeded or failed.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1)
            << "no temporaries left";
    }
    // At least one limit must be tight enough to make the save fail.
    EXPECT_GT(cleanFailures, 0) << "no cap was tight enough to fail";
#endif
}

}  // namespace
}  // namespace pa
