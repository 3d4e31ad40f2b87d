// Any bytes as the settings file: a print layout comes out (the defaults where the file gives
// none), and a profile that was read keeps a key written into it through a save and a new read.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzMemoryCap.h"
#include "platform/IniFile.h"
#include "printing/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::MemoryCap cap;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    pa::platform::IniText profile = pa::platform::ProfileFromFileBytes(bytes);
    pa::ReadPrintSettings(profile, ".");
    pa::ReadPrintSettings(profile, ",");
    profile.Write(pa::kPrintSection, "Top", "12.5");
    if (profile.Read(pa::kPrintSection, "Top") != "12.5") __builtin_trap();
    if (pa::platform::IniText(profile.Text()).Read(pa::kPrintSection, "Top") != "12.5") __builtin_trap();
    return 0;
}
