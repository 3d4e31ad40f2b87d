#pragma once
// Text of the engine's tables and paths in the window system's strings.
#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace pa {

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
inline QString ToQString(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

}  // namespace pa
