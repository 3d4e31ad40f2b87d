/*
 * Checks how print settings are stored in an INI file under a [PrintPrew] section. On first run,
 * loading creates the folder and returns the defaults. Each key is read or falls back to its own
 * default. Saving writes the print keys in a fixed order with the locale's decimal separator, a
 * failed write raises an error naming the file, and oversized files are ignored and left
 * unchanged. Reading never throws; every failure ends in default values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "Fixtures.h"
#include "platform/IniFile.h"
#include "printing/PrintUnits.h"
#include "printing/SettingsFile.h"

namespace pa {
namespace {

// Parses INI text held in memory, so the read cases need no file.
PrintSettings Read(const std::string& text, const char* separator = ".") {
    return ReadPrintSettings(platform::IniText(text), separator);
}

TEST(SettingsFile, FirstRunMakesTheFolderAndGivesTheDefaults) {
    test::TempDir dir;
    const auto file = dir.Path() / "config" / "Pellucidart Photo" / "cfg.ini";
    // Loading creates the folder but writes no file.
    const PrintSettings s = LoadPrintSettings(file, ".");
    EXPECT_TRUE(std::filesystem::is_directory(file.parent_path()));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(s.FitPage);
    EXPECT_TRUE(s.Center);
    EXPECT_EQ(s.Top, 20.0);
    EXPECT_EQ(s.Left, 20.0);
    EXPECT_EQ(s.Scale, 100.0);
    EXPECT_EQ(s.TopUnit, kUnitInch);
    EXPECT_EQ(s.LeftUnit, kUnitInch);
    EXPECT_EQ(s.HeightUnit, kUnitInch);
    EXPECT_EQ(s.WidthUnit, kUnitInch);
    EXPECT_TRUE(s.BorderBox);
    EXPECT_EQ(s.Height, 0.0);
    EXPECT_EQ(s.Width, 0.0);
    // The defaults are: fitted and centred, Top and Left 20 inches, scale 100 %, every unit
    // inches, a border, and Height and Width 0.
    EXPECT_EQ(s, PrintSettings{});
}

TEST(SettingsFile, ReadsEachValueOrItsDefault) {
    const struct {
        const char* name;
        std::string text;
        const char* separator;
        PrintSettings want;
    } kCases[] = {
        {"comma written, point read", "[PrintPrew]\nTop=12,5\n", ".", {}},
        {"comma written, comma read", "[PrintPrew]\nTop=12,5\n", ",",
         [] {
             PrintSettings s;
             s.Top = 12.5;
             return s;
         }()},
        {"TopUnit 7 stays", "[PrintPrew]\nTopUnit=7\n", ".",
         [] {
             PrintSettings s;
             s.TopUnit = 7;
             return s;
         }()},
        {"Center 5 is true, FitPage 0x0 false", "[PrintPrew]\nCenter=5\nFitPage=0x0\n", ".",
         [] {
             PrintSettings s;
             s.FitPage = false;
             return s;
         }()},
        {"names without case", "[printprew]\nSCALE = 50\nborderbox=0\n", ".",
         [] {
             PrintSettings s;
             s.Scale = 50;
             s.BorderBox = false;
             return s;
         }()},
        {"1e308 and -0 parse", "[PrintPrew]\nLeft=1e308\nTop=-0\n", ".",
         [] {
             PrintSettings s;
             s.Left = 1e308;
             s.Top = -0.0;
             return s;
         }()},
        {"nan, inf, 1e999 do not", "[PrintPrew]\nLeft=nan\nTop=inf\nScale=1e999\n", ".", {}},
        {"INT_MIN stays, past 32 bits does not", "[PrintPrew]\nTopUnit=-2147483648\nLeftUnit=4294967297\n",
         ".",
         [] {
             PrintSettings s;
             s.TopUnit = INT32_MIN;
             return s;
         }()},
        {"Height and Width are never read", "[PrintPrew]\nHeight=3\nWidth=4\n", ".", {}},
        {"another section", "[Other]\nTop=3\n", ".", {}},
        {"a 1 MB value", "[PrintPrew]\nTop=" + std::string(1 << 20, '1') + "\n", ".", {}},
    };
    // A value that fails to parse leaves only that key at its default: 12,5 read with a point
    // leaves Top at 20. Nonzero booleans are true and 0x0 is false, and names and the section
    // match in any case. Unknown unit codes are kept as read. Values past a double or a 32-bit
    // int, NaN, infinity and a 1 MB value are dropped.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const PrintSettings s = Read(c.text, c.separator);
        EXPECT_EQ(s, c.want);
        // == treats −0 and 0 as equal, so the sign of Top is compared on its own.
        EXPECT_EQ(std::signbit(s.Top), std::signbit(c.want.Top));
    }
}

TEST(SettingsFile, SaveLeavesThePrintKeysAloneInTableOrder) {
    test::TempDir dir;
    const auto file = dir.Path() / "Pellucidart Photo" / "cfg.ini";
    std::filesystem::create_directories(file.parent_path());
    // The file already holds a key of its own in the section and a second section.
    std::ofstream(file) << "[PrintPrew]\nMyOwnKey=1\nTop=3\n[Mine]\nx=y\n";
    PrintSettings s;
    s.Top = 2.5;
    s.Left = 0.1;
    s.TopUnit = 7;
    s.Center = false;
    s.Scale = 79.29;
    s.BorderBox = false;
    s.Height = 3;  // never stored
    SavePrintSettings(file, s, ",");
    // The whole file is rewritten: the extra key and section are gone and Height is not written.
    // Keys follow a fixed order, numbers use the comma given, booleans are 1 or 0, and units are
    // written as codes, with inches as 1.
    EXPECT_EQ(platform::ReadTextFile(file),
              "[PrintPrew]\nTop=2,5\nLeft=0,1\nTopUnit=7\nLeftUnit=1\nCenter=0\nScale=79,29\nFitPage=1\n"
              "WidthUnit=1\nHeightUnit=1\nBorderBox=0\n");
    // Loading with the same separator returns what was saved, except Height, which comes back 0.
    PrintSettings back = s;
    back.Height = 0;
    EXPECT_EQ(LoadPrintSettings(file, ","), back);
}

TEST(SettingsFile, AFailedSaveSaysWhereAndKeepsTheOldFile) {
    test::TempDir dir;
    const auto file = dir.Path() / "cfg.ini";
    // A folder where the file should be makes the write fail.
    std::filesystem::create_directories(file / "in the way");
    try {
        SavePrintSettings(file, {}, ".");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // The error message names the path that could not be written.
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + file.string());
    }
    // The failed save leaves whatever was in the way untouched.
    EXPECT_TRUE(std::filesystem::is_directory(file / "in the way"));
    EXPECT_EQ(LoadPrintSettings(file, "."), PrintSettings{});  // reading never fails
}

TEST(SettingsFile, AFileOver64KiBIsDamagedAndLeftAsItIs) {
    test::TempDir dir;
    const auto file = dir.Path() / "cfg.ini";
    const std::string layout = "[PrintPrew]\nTop=3\n";
    PrintSettings top3;
    top3.Top = 3;
    const struct {
        const char* name;
        std::size_t size;
        PrintSettings want;
    } kCases[] = {
        {"64 KiB: read", platform::kIniFileLimit, top3},
        {"one byte more: defaults", platform::kIniFileLimit + 1, {}},
        {"16 MB of line ends: defaults", 16u << 20, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string text = layout;
        // Pads the section with line ends to exactly the case's size.
        text.resize(c.size, '\n');
        { std::ofstream(file, std::ios::binary) << text; }
        // A file of exactly kIniFileLimit bytes is read; with one byte more, every setting falls
        // back to its default.
        EXPECT_EQ(LoadPrintSettings(file, "."), c.want);
        EXPECT_EQ(std::filesystem::file_size(file), c.size) << "reading never changes the file";
    }
    // Saving over the oversized file replaces it with one that reads back.
    SavePrintSettings(file, top3, ".");
    EXPECT_EQ(LoadPrintSettings(file, "."), top3);
}

TEST(SettingsFile, LivesInTheConfigurationFolder) {
    // Only the configuration home decides the path; the folder and file names are appended to it.
    setenv("XDG_CONFIG_HOME", "/cfg-home", 1);
    EXPECT_EQ(SettingsFilePath(), std::filesystem::path("/cfg-home/Pellucidart Photo/cfg.ini"));
}

}  // namespace
}  // namespace pa
