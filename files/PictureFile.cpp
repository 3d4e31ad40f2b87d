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

std::variant<Bitmap24, LoadRefusal> ReadPictureFile(const std::filesystem::path& path, std::string* notice,
                                                    PictureMetadata* metadata) {
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return LoadRefusal{LoadRefusal::Reason::NoSuchFile, "Picture does not exists!\r" + path.string()};
    const std::optional<PictureFormat> format = PictureFormatByExtension(path);
    if (!format)
        return LoadRefusal{LoadRefusal::Reason::UnsupportedExtension,
                           "Picture format must be bmp, jpeg or jpg!"};
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
    if (*format == PictureFormat::Bmp) {
        Bitmap24 picture = DecodeBmp(bytes);
        if (metadata) *metadata = {};
        return picture;
    }
    int warnings = 0;
    DecodedPhoto photo = DecodeJpegPhoto(bytes, &warnings);
    if (warnings > 0 && notice) *notice = kPictureDamaged;
    if (metadata) *metadata = std::move(photo.metadata);
    return std::move(photo.picture);
}

bool LoadPictureFile(const std::filesystem::path& path, Bitmap24& picture,
                     const std::function<void(const std::string&)>& showError,
                     const std::function<void(const std::string&)>& showNotice, PictureMetadata* metadata) {
    std::string notice;
    PictureMetadata read;
    auto result = ReadPictureFile(path, &notice, &read);
    if (auto* refusal = std::get_if<LoadRefusal>(&result)) {
        if (showError) showError(refusal->message);
        return false;
    }
    picture = std::move(std::get<Bitmap24>(result));
    if (metadata) *metadata = std::move(read);
    if (!notice.empty() && showNotice) showNotice(notice);
    return true;
}

void WriteJpegFile(const Bitmap24& picture, const std::filesystem::path& path,
                   const PictureMetadata* metadata) {
    AtomicFileWriter file(path);
    EncodeJpeg(picture, file.Sink(), 90, metadata);
    file.Commit();
}

void WriteBmpFile(const Bitmap24& picture, const std::filesystem::path& path) {
    AtomicFileWriter file(path);
    EncodeBmp24(picture, file.Sink());
    file.Commit();
}

void WritePictureFile(const Bitmap24& picture, const std::filesystem::path& path, PictureFormat format,
                      const PictureMetadata* metadata) {
    if (format == PictureFormat::Jpeg)
        WriteJpegFile(picture, path, metadata);
    else
        WriteBmpFile(picture, path);
}

void WriteNewPictureFile(const Bitmap24& picture, const std::filesystem::path& path, PictureFormat format,
                         const PictureMetadata* metadata) {
    AtomicFileWriter file(path);
    if (format == PictureFormat::Jpeg)
        EncodeJpeg(picture, file.Sink(), 90, metadata);
    else
        EncodeBmp24(picture, file.Sink());
    file.Commit(ExistingFile::Keep);
}

}  // namespace pa
