#pragma once
// Text of the engine's tables and paths in the window system's strings.
#include <QFile>
#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace pa {

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
// Paths are the file system's own bytes, which need not be UTF-8.
inline QString ToQString(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}
inline std::filesystem::path ToPath(const QString& name) {
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

}  // namespace pa
