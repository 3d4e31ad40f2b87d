/*
 * Connects file paths to the BMP and JPEG codecs. Opening checks that the file exists and has a
 * known extension, then reads the whole file. A BMP is then decoded at once, while a JPEG only has
 * its header, metadata and size read through JpegRowReader, leaving the rows to ReadRows.
 * ReadPictureFile and LoadPictureFile run both steps for callers who want the finished picture.
 * Every write goes through WriteIn, which encodes into an AtomicFileWriter and commits with the
 * chosen rule for an existing file.
 */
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
    // Upper-casing byte by byte lets ".Jpg" and ".jPeG" match; a name with no extension gives an
    // empty string and no format.
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    if (extension == ".BMP") return PictureFormat::Bmp;
    if (extension == ".JPG" || extension == ".JPEG") return PictureFormat::Jpeg;
    return std::nullopt;
}

std::variant<PictureFileReader, LoadRefusal> PictureFileReader::Open(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload does not throw; a failed check counts as no file.
    if (!std::filesystem::exists(path, error))
        return LoadRefusal{LoadRefusal::Reason::NoSuchFile, "Picture does not exists!\r" + path.string()};
    const std::optional<PictureFormat> format = PictureFormatByExtension(path);
    if (!format)
        return LoadRefusal{LoadRefusal::Reason::UnsupportedExtension,
                           "Picture format must be bmp, jpeg or jpg!"};
    PictureFileReader reader;
    // The JPEG decoder reads straight from bytes_, so they must stay alive as long as jpeg_ does.
    reader.bytes_ = ReadWholeFile(path);
    if (*format == PictureFormat::Bmp) {
        reader.picture_ = DecodeBmp(reader.bytes_);
        // A BMP is fully decoded here, so its bytes are dropped at once and ReadRows has nothing
        // left to decode.
        reader.bytes_ = {};
        return reader;
    }
    // The span points into bytes_'s heap buffer, which moving the reader (as the return does)
    // hands over without copying, so it stays valid.
    reader.jpeg_ = std::make_unique<JpegRowReader>(reader.bytes_, true);
    // Moved out at once, so the caller reads metadata from this reader, not from jpeg_.
    reader.metadata_ = std::move(reader.jpeg_->Metadata());
    // Made at full size before any row is decoded, so a caller can show it while ReadRows fills
    // it.
    reader.picture_ = reader.jpeg_->MakePicture();
    return reader;
}

PictureFileReader::PictureFileReader(PictureFileReader&&) noexcept = default;
PictureFileReader& PictureFileReader::operator=(PictureFileReader&&) noexcept = default;
PictureFileReader::~PictureFileReader() = default;

std::string PictureFileReader::ReadRows(const RowsDone& rowsDone) {
    if (!jpeg_) {
        // A BMP is already whole, so it is reported complete in one call.
        if (rowsDone) rowsDone(picture_.Height());
        return {};
    }
    const int warnings = jpeg_->ReadRows(picture_, rowsDone);
    // The decoder goes before the bytes it reads from.
    jpeg_.reset();
    bytes_ = {};
    // Any libjpeg warning counts as damage: even one warning gives kPictureDamaged.
    return warnings > 0 ? kPictureDamaged : "";
}

std::variant<Bitmap24, LoadRefusal> ReadPictureFile(const std::filesystem::path& path, std::string* notice,
                                                    PictureMetadata* metadata) {
    auto opened = PictureFileReader::Open(path);
    if (auto* refusal = std::get_if<LoadRefusal>(&opened)) return std::move(*refusal);
    PictureFileReader& reader = std::get<PictureFileReader>(opened);
    // The rows are read before the picture and metadata are moved out of the reader.
    const std::string damaged = reader.ReadRows();
    if (!damaged.empty() && notice) *notice = damaged;
    if (metadata) *metadata = std::move(reader.Metadata());
    return std::move(reader.Picture());
}

bool LoadPictureFile(const std::filesystem::path& path, Bitmap24& picture,
                     const std::function<void(const std::string&)>& showError,
                     const std::function<void(const std::string&)>& showNotice, PictureMetadata* metadata) {
    std::string notice;
    PictureMetadata read;
    // Read into locals, so that a refusal leaves the caller's picture and metadata untouched.
    auto result = ReadPictureFile(path, &notice, &read);
    if (auto* refusal = std::get_if<LoadRefusal>(&result)) {
        if (showError) showError(refusal->message);
        return false;
    }
    picture = std::move(std::get<Bitmap24>(result));
    if (metadata) *metadata = std::move(read);
    // The notice is shown only after picture holds the new pixels.
    if (!notice.empty() && showNotice) showNotice(notice);
    return true;
}

namespace {

void WriteIn(const Bitmap24& picture, const std::filesystem::path& path, PictureFormat format,
             const PictureMetadata* metadata, const RowsReady& ready, ExistingFile existing) {
    // Encoded bytes go to the writer's sink; an exception from the encoder or from ready skips the
    // Commit below.
    AtomicFileWriter file(path);
    if (format == PictureFormat::Jpeg) {
        EncodeJpeg(picture, file.Sink(), 90, metadata, ready);
    } else {
        // BMP rows are stored bottom row first, so the write waits until every row is final.
        if (ready) ready(picture.Height());
        EncodeBmp24(picture, file.Sink());
    }
    file.Commit(existing);
}

}  // namespace

void WriteJpegFile(const Bitmap24& picture, const std::filesystem::path& path, const PictureMetadata* metadata,
                   const RowsReady& ready) {
    WriteIn(picture, path, PictureFormat::Jpeg, metadata, ready, ExistingFile::Replace);
}

void WriteBmpFile(const Bitmap24& picture, const std::filesystem::path& path) {
    WriteIn(picture, path, PictureFormat::Bmp, nullptr, {}, ExistingFile::Replace);
}

void WritePictureFile(const Bitmap24& picture, const std::filesystem::path& path, PictureFormat format,
                      const PictureMetadata* metadata, const RowsReady& ready) {
    WriteIn(picture, path, format, metadata, ready, ExistingFile::Replace);
}

void WriteNewPictureFile(const Bitmap24& picture, const std::filesystem::path& path, PictureFormat format,
                         const PictureMetadata* metadata, const RowsReady& ready) {
    // Keep makes the commit refuse a file already at the target rather than replace it.
    WriteIn(picture, path, format, metadata, ready, ExistingFile::Keep);
}

}  // namespace pa
