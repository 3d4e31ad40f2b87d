#pragma once
// The print layout in cfg.ini, section "PrintPrew", one key per field in a fixed order. Reading
// never fails: a missing or unreadable file, section, key or value gives that field's default.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "PrintSettings.h"
#include "platform/IniText.h"

namespace pa {

inline constexpr const char* kPrintSection = "PrintPrew";

// The stored keys in the order they are read and written (Height and Width are never stored).
inline constexpr std::array<const char*, 10> kPrintKeys{"Top",        "Left",     "TopUnit", "LeftUnit",
                                                        "Center",     "Scale",    "FitPage", "WidthUnit",
                                                        "HeightUnit", "BorderBox"};

// "<configuration folder>/Pellucidart Photo/cfg.ini".
std::filesystem::path SettingsFilePath();

// Each key as its value text: integers in decimal, booleans as 1 or 0, floats in their general
// form with the given decimal separator.
std::array<std::pair<const char*, std::string>, 10> PrintSettingsEntries(const PrintSettings& settings,
                                                                         std::string_view decimalSeparator);

// The layout a profile text gives; Height and Width stay 0.
PrintSettings ReadPrintSettings(const platform::IniText& profile, std::string_view decimalSeparator);

// Makes the file's folder when missing, then reads it.
PrintSettings LoadPrintSettings(const std::filesystem::path& file, std::string_view decimalSeparator);

// Makes the folder, then replaces the file with the print keys alone, in table order. Throws
// std::runtime_error "Unable to write to <file>" when that fails; the old file then stays whole.
void SavePrintSettings(const std::filesystem::path& file, const PrintSettings& settings,
                       std::string_view decimalSeparator);

}  // namespace pa
