#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>

#include "Fixtures.h"
#include "platform/IniFile.h"
#include "platform/IniText.h"
#include "platform/UserFolders.h"

namespace pa::platform {
namespace {

TEST(IniText, ReadsAsTheProfileFunctionsDo) {
    const IniText ini(
        "; comment=not a key\r\n"
        "stray=before any section\n"
        "  [ Update ]  \n"
        "  Version =  2007.2.1  \r\n"
        "url=\"http://example.invalid/x \"\r"
        "version=second is ignored\n"
        "noequals line\n"
        "empty=\n"
        "[other]\n"
        "version=other section\n"
        "[UPDATE]\n"
        "extra=from a later section of the same name\n");
    const struct {
        const char *name, *section, *key;
        std::optional<std::string> want;
    } kCases[] = {
        {"names without case, value trimmed", "update", "VERSION", "2007.2.1"},
        {"quotes removed, CR alone ends a line", "Update", "URL", "http://example.invalid/x "},
        {"empty value", "update", "empty", ""},
        {"other section", "Other", "version", "other section"},
        {"a later section of the same name is not read", "update", "extra", std::nullopt},
        {"missing key", "update", "nothing", std::nullopt},
        {"missing section", "nothing", "version", std::nullopt},
        {"comment is no key", "update", "; comment", std::nullopt},
        {"keys before a section belong to none", "", "stray", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ini.Read(c.section, c.key), c.want);
    }
    EXPECT_EQ(ini.Read("update", "nothing", "fallback"), "fallback");
}

TEST(IniText, OnlyTheFirstSectionOfANameCountsAndAHeaderNeedsItsBracket) {
    const struct {
        const char *name, *text, *key;
        std::optional<std::string> want;
    } kCases[] = {
        {"second section of the name ignored", "[PrintPrew]\nTop=1\n[Other]\n[PrintPrew]\nLeft=5\n", "Left",
         std::nullopt},
        {"first section still read", "[PrintPrew]\nTop=1\n[Other]\n[PrintPrew]\nTop=9\n", "Top", "1"},
        {"same name in other case", "[PrintPrew]\nTop=1\n[printprew]\nLeft=5\n", "Left", std::nullopt},
        {"unclosed header opens nothing", "[Other]\n[PrintPrew\nLeft=5\n", "Left", std::nullopt},
        {"unclosed header inside the section", "[PrintPrew]\nTop=1\n[Other\nLeft=5\n", "Left", "5"},
        {"unclosed header does not end the section", "[PrintPrew]\n[Other\nTop=2\n", "Top", "2"},
        {"unclosed header with = is a key of its section", "[PrintPrew]\n[Left=7\n", "[Left", "7"},
        {"closed later on the line", "[Other]\n[PrintPrew] trailing\nLeft=5\n", "Left", "5"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IniText(c.text).Read("PrintPrew", c.key), c.want);
    }
    // Writing goes to the first section too, and leaves the others as they were.
    IniText ini("[PrintPrew]\nTop=1\n[PrintPrew]\nTop=2\n");
    ini.Write("PrintPrew", "Top", "3");
    EXPECT_EQ(ini.Text(), "[PrintPrew]\nTop=3\n[PrintPrew]\nTop=2\n");
    EXPECT_EQ(ini.Read("PrintPrew", "Top"), "3");
}

TEST(IniText, KeepsAtMost2047CharactersOfAValue) {
    const std::string longValue(1 << 20, '7');
    const IniText ini("[s]\nk=" + longValue + "\n[" + std::string(100 << 10, 'n') + "]\nj=1\n");
    EXPECT_EQ(ini.Read("s", "k"), std::string(kIniValueLimit, '7'));
    EXPECT_EQ(ini.Read(std::string(100 << 10, 'N'), "j"), "1");
}

TEST(IniText, SurvivesBinaryGarbage) {
    std::string garbage;
    for (int i = 0; i < 100000; ++i) garbage += char((i * 7919) % 256);
    const IniText ini(garbage + "\n[PrintPrew]\nTop=3\n");
    EXPECT_EQ(ini.Read("printprew", "top"), "3");
}

TEST(IniText, WritesInPlaceAndAppends) {
    IniText ini("# kept\n[a]\nx=1\n\n[b]\ny=2\n");
    ini.Write("A", "X", "10");
    ini.Write("a", "z", "3");
    ini.Write("c", "w", "4");
    EXPECT_EQ(ini.Text(), "# kept\n[a]\nX=10\nz=3\n\n[b]\ny=2\n[c]\nw=4\n");
    EXPECT_THROW(ini.Write("a", "bad=key", "1"), std::invalid_argument);
    EXPECT_THROW(ini.Write("a", "k", "two\nlines"), std::invalid_argument);
    EXPECT_EQ(IniText(ini.Text()).Read("a", "x"), "10");
}

TEST(IniFile, ReplacesTheFileWholeAndReportsFailure) {
    test::TempDir dir;
    const auto file = dir.Path() / "cfg.ini";
    EXPECT_EQ(ReadIniFile(file).Text(), "");  // missing: empty
    { std::ofstream(file) << "[old]\nk=v\n"; }
    IniText fresh;
    fresh.Write("new", "k", "1");
    WriteIniFile(file, fresh);
    EXPECT_EQ(ReadTextFile(file), "[new]\nk=1\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "no temporary left";

    // A folder in the file's place cannot be replaced: the write fails and nothing is left behind.
    const auto blocked = dir.Path() / "blocked.ini";
    std::filesystem::create_directories(blocked / "inside");
    EXPECT_THROW(WriteIniFile(blocked, fresh), IniWriteError);
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
    EXPECT_EQ(ReadIniFile(blocked).Text(), "");  // unreadable: empty
    EXPECT_THROW(WriteIniFile(dir.Path() / "no such folder" / "x.ini", fresh), IniWriteError);
}

TEST(UserFolders, FollowXdg) {
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const std::string keepConfig = savedConfig ? savedConfig : "", keepData = savedData ? savedData : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/";
    setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    setenv("XDG_DATA_HOME", "/somewhere/data", 1);
    EXPECT_EQ(UserConfigFolder(), std::filesystem::path("/somewhere/config"));
    EXPECT_EQ(UserDataFolder(), std::filesystem::path("/somewhere/data"));
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    setenv("XDG_DATA_HOME", "relative/too", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(UserConfigFolder(), std::filesystem::path("/home/someone/.config"));
    EXPECT_EQ(UserDataFolder(), std::filesystem::path("/home/someone/.local/share"));
    setenv("HOME", home.c_str(), 1);
    for (const auto& [name, saved, keep] : {std::tuple{"XDG_CONFIG_HOME", savedConfig, keepConfig},
                                            std::tuple{"XDG_DATA_HOME", savedData, keepData}}) {
        if (saved)
            setenv(name, keep.c_str(), 1);
        else
            unsetenv(name);
    }
}

}  // namespace
}  // namespace pa::platform
