#include "PictureFile.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "BmpCodec.h"
#include "FileIO.h"
#include "JpegCodec.h"
#include "PictureError.h"

namespace pa {

std::optional<PictureFormat> PictureFormatByExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    if (extension == ".BMP") return PictureFormat::Bmp;
    if (extension == ".JPG" || extension == ".JPEG") return PictureFormat::Jpeg;
    return std::nullopt;
}

std::variant<Bitmap24, LoadRefusal> ReadPictureFile(const std::filesystem::path& path, std::string* notice) {
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return LoadRefusal{LoadRefusal::Reason::NoSuchFile, "Picture does not exists!\r" + path.string()};
    const std::optional<PictureFormat> format = PictureFormatByExtension(path);
    if (!format)
        return LoadRefusal{LoadRefusal::Reason::UnsupportedExtension,
                           "Picture format must be bmp, jpeg or jpg!"};
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
    if (*format == PictureFormat::Bmp) return DecodeBmp(bytes);
    int warnings = 0;
    Bitmap24 picture = DecodeJpeg(bytes, &warnings);
    if (warnings > 0 && notice) *notice = kPictureDamaged;
    return picture;
}

bool LoadPictureFile(const std::filesystem::path& path, Bitmap24& picture,
                     const std::function<void(const std::string&)>& showError,
                     const std::function<void(const std::string&)>& showNotice) {
    std::string notice;
    auto result = ReadPictureFile(path, &notice);
    if (auto* refusal = std::get_if<LoadRefusal>(&result)) {
        if (showError) showError(refusal->message);
        return false;
    }
    picture = std::move(std::get<Bitmap24>(result));
    if (!notice.empty() && showNotice) showNotice(notice);
    return true;
}

void WriteJpegFile(const Bitmap24& picture, const std::filesystem::path& path) {
    AtomicFileWriter file(path);
    EncodeJpeg(picture, file.Sink());
    file.Commit();
}

void WriteBmpFile(const Bitmap24& picture, const std::filesystem::path& path) {
    AtomicFileWriter file(path);
    EncodeBmp24(picture, file.Sink());
    file.Commit();
}

void WritePictureFile(const Bitmap24& picture, const std::filesystem::path& path, PictureFormat format) {
    if (format == PictureFormat::Jpeg)
        WriteJpegFile(picture, path);
    else
        WriteBmpFile(picture, path);
}

void WriteNewPictureFile(const Bitmap24& picture, const std::filesystem::path& path, PictureFormat format) {
    AtomicFileWriter file(path);
    if (format == PictureFormat::Jpeg)
        EncodeJpeg(picture, file.Sink());
    else
        EncodeBmp24(picture, file.Sink());
    file.Commit(ExistingFile::Keep);
}

}  // namespace pa
