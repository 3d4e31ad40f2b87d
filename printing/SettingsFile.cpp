/*
 * Reads and writes the print layout in the print section of an INI file in the user's config
 * folder. Reading goes key by key through Reader, and a missing or unparsable value falls back to
 * the PrintSettings default. Writing builds ten entries in a fixed order and writes the profile in
 * one call. Height and Width are neither read nor written, so a load leaves them at their
 * defaults. Decimals use the caller's separator both ways.
 */
#include "SettingsFile.h"

#include <optional>
#include <stdexcept>

#include "NumberText.h"
#include "platform/IniFile.h"
#include "platform/UserFolders.h"

namespace pa {

namespace {

// Holds the profile by reference; it is used only inside ReadPrintSettings, while the profile is
// alive.
struct Reader {
    const platform::IniText& profile;
    std::string_view decimalSeparator;

    std::optional<std::string> Text(const char* key) const { return profile.Read(kPrintSection, key); }
    double Float(const char* key, double fallback) const {
        const auto text = Text(key);
        const auto value = text ? ParseDecimal(*text, decimalSeparator) : std::nullopt;
        return value.value_or(fallback);
    }
    std::int32_t Integer(const char* key, std::int32_t fallback) const {
        const auto text = Text(key);
        const auto value = text ? ParseProfileInteger(*text) : std::nullopt;
        return value.value_or(fallback);
    }
    // Any non-zero integer is true: "Center=2" reads true, and "Center=yes" does not parse and
    // keeps the default.
    bool Boolean(const char* key, bool fallback) const { return Integer(key, fallback ? 1 : 0) != 0; }
};

void MakeFolder(const std::filesystem::path& file) {
    // A failure to create the folder is not reported here.
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
}

std::string IntegerText(std::int32_t value) {
    return std::to_string(value);
}

}  // namespace

std::filesystem::path SettingsFilePath() {
    return platform::UserConfigFolder() / platform::kUserFolderName / "cfg.ini";
}

// The array size fixes the count of stored keys at ten; adding a key means changing it here and in
// ReadPrintSettings.
std::array<std::pair<const char*, std::string>, 10> PrintSettingsEntries(const PrintSettings& s,
                                                                         std::string_view decimalSeparator) {
    return {{{"Top", FormatGeneral(s.Top, decimalSeparator)},
             {"Left", FormatGeneral(s.Left, decimalSeparator)},
             {"TopUnit", IntegerText(s.TopUnit)},
             {"LeftUnit", IntegerText(s.LeftUnit)},
             {"Center", IntegerText(s.Center ? 1 : 0)},
             {"Scale", FormatGeneral(s.Scale, decimalSeparator)},
             {"FitPage", IntegerText(s.FitPage ? 1 : 0)},
             {"WidthUnit", IntegerText(s.WidthUnit)},
             {"HeightUnit", IntegerText(s.HeightUnit)},
             {"BorderBox", IntegerText(s.BorderBox ? 1 : 0)}}};
}

PrintSettings ReadPrintSettings(const platform::IniText& profile, std::string_view decimalSeparator) {
    const Reader r{profile, decimalSeparator};
    // A default-built PrintSettings supplies each fallback.
    const PrintSettings d;
    PrintSettings s;
    s.Top = r.Float("Top", d.Top);
    s.Left = r.Float("Left", d.Left);
    // Unit codes are not range-checked; an out-of-range code is kept as read.
    s.TopUnit = r.Integer("TopUnit", d.TopUnit);
    s.LeftUnit = r.Integer("LeftUnit", d.LeftUnit);
    s.Center = r.Boolean("Center", d.Center);
    s.Scale = r.Float("Scale", d.Scale);
    s.FitPage = r.Boolean("FitPage", d.FitPage);
    s.WidthUnit = r.Integer("WidthUnit", d.WidthUnit);
    s.HeightUnit = r.Integer("HeightUnit", d.HeightUnit);
    s.BorderBox = r.Boolean("BorderBox", d.BorderBox);
    return s;
}

PrintSettings LoadPrintSettings(const std::filesystem::path& file, std::string_view decimalSeparator) {
    // Loading also creates the folder, ahead of any later save.
    MakeFolder(file);
    return ReadPrintSettings(platform::ReadIniFile(file), decimalSeparator);
}

void SavePrintSettings(const std::filesystem::path& file, const PrintSettings& settings,
                       std::string_view decimalSeparator) {
    MakeFolder(file);
    // The profile starts empty and receives only the ten entries.
    platform::IniText profile;
    for (const auto& [key, value] : PrintSettingsEntries(settings, decimalSeparator))
        profile.Write(kPrintSection, key, value);
    try {
        platform::WriteIniFile(file, profile);
    } catch (const platform::IniWriteError&) {
        // The INI error is replaced by a message naming the file.
        throw std::runtime_error("Unable to write to " + file.string());
    }
}

}  // namespace pa
