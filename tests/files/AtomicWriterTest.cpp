// Where the all-or-nothing writer refuses to write, and where it writes straight through: links
// followed only as the kernel would follow them, devices written into rather than replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "Fixtures.h"
#include "files/FileIO.h"
#include "files/PictureError.h"

namespace pa {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

const std::vector<std::uint8_t> kBytes = {1, 2, 3, 4, 5};

// What a write to `path` said: "written" or the error's text.
std::string TryWrite(const fs::path& path) {
    try {
        WriteFileAtomically(path, kBytes);
        return "written";
    } catch (const std::exception& e) {
        return e.what();
    }
}

std::size_t Entries(const fs::path& folder) {
    return std::size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(AtomicFileWriter, RefusesALoopOfLinksWithTheSystemsWords) {
    TempDir dir;
    const fs::path a = dir.Path() / "a.bmp", b = dir.Path() / "b.bmp", self = dir.Path() / "self.bmp";
    fs::create_symlink("b.bmp", a);
    fs::create_symlink("a.bmp", b);
    fs::create_symlink("self.bmp", self);
    // A chain longer than the kernel follows in one lookup counts as a loop too.
    fs::path chain = dir.Path() / "chain0.bmp";
    for (int i = 0; i < 41; ++i)
        fs::create_symlink("chain" + std::to_string(i + 1) + ".bmp",
                           dir.Path() / ("chain" + std::to_string(i) + ".bmp"));
    const std::size_t before = Entries(dir.Path());
    const fs::path kCases[] = {a, self, chain};
    for (const fs::path& path : kCases) {
        SCOPED_TRACE(path.filename().string());
        EXPECT_EQ(TryWrite(path), CannotCreateMessage(path.string(), "Too many levels of symbolic links"));
        EXPECT_TRUE(fs::is_symlink(path)) << "the link stays a link";
    }
    EXPECT_EQ(Entries(dir.Path()), before) << "nothing written, no temporaries";
    // Forty links, as many as the kernel follows, are written through to the file they name.
    EXPECT_EQ(TryWrite(dir.Path() / "chain1.bmp"), "written");
    EXPECT_EQ(ReadWholeFile(dir.Path() / "chain41.bmp"), kBytes);
}

// The kernel's rule for protected links: in a folder that is sticky and writable by all, a link
// is followed only when it belongs to the user or to the folder's owner.
TEST(AtomicFileWriter, FollowsLinksOnlyWhereTheKernelWould) {
    if (::geteuid() != 0) GTEST_SKIP() << "making a link of another user needs root";
    constexpr uid_t kOther = 65534;
    TempDir dir;
    const fs::path target = dir.Path() / "mine.bmp";
    const struct {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner, linkOwner;
        bool follows;
    } kCases[] = {
        {"another user's link in a shared sticky folder", 01777, 0, kOther, false},
        {"my own link in a shared sticky folder", 01777, 0, 0, true},
        {"the folder owner's link in a shared sticky folder", 01777, kOther, kOther, true},
        {"another user's link in a folder not writable by all", 01755, 0, kOther, true},
        {"another user's link in a folder without the sticky bit", 0777, 0, kOther, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir.Path() / "shared";
        fs::create_directory(folder);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, 0), 0);
        const fs::path link = folder / "out.bmp";
        fs::create_symlink(target, link);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, 0), 0);
        test::WriteBytes(target, {9});
        if (c.follows) {
            EXPECT_EQ(TryWrite(link), "written");
            EXPECT_EQ(ReadWholeFile(target), kBytes);
        } else {
            EXPECT_EQ(TryWrite(link), CannotCreateMessage(link.string(), "Permission denied"));
            EXPECT_EQ(ReadWholeFile(target), std::vector<std::uint8_t>{9});
        }
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(Entries(folder), 1u) << "no temporaries";
        fs::remove_all(folder);
    }
}

// A link to a device is written into the device, whose errors are the write's; the device is never
// replaced by a file. The devices are made here, so a mistake cannot harm the system's own.
TEST(AtomicFileWriter, WritesIntoADeviceAndReportsItsErrors) {
    TempDir dir;
    const fs::path full = dir.Path() / "full", null = dir.Path() / "null";
    if (::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0 ||
        ::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "making device nodes needs root";
    fs::create_symlink(full, dir.Path() / "out.pdf");
    fs::create_symlink(null, dir.Path() / "gone.pdf");
    EXPECT_EQ(TryWrite(dir.Path() / "out.pdf"),
              CannotCreateMessage((dir.Path() / "out.pdf").string(), "No space left on device"));
    EXPECT_EQ(TryWrite(null), "written");
    EXPECT_EQ(TryWrite(dir.Path() / "gone.pdf"), "written");
    for (const fs::path& device : {full, null}) EXPECT_TRUE(fs::is_character_file(device));
    EXPECT_EQ(Entries(dir.Path()), 4u) << "no temporaries";
    try {
        AtomicFileWriter keep(null);
        keep.Write(kBytes);
        keep.Commit(ExistingFile::Keep);
        ADD_FAILURE() << "an existing device is kept";
    } catch (const FileExistsError&) {
    }
}

}  // namespace
}  // namespace pa
