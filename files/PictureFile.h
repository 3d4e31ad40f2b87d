#pragma once
// Picture files chosen by the user: .bmp, .jpg and .jpeg by extension (any case), written as JPEG
// quality 90 or 24-bit BMP.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "JpegCodec.h"
#include "PictureMetadata.h"
#include "effects/Bitmap24.h"

namespace pa {

// Expected refusals, shown to the user in an error box by the caller.
struct LoadRefusal {
    enum class Reason { NoSuchFile, UnsupportedExtension } reason;
    std::string message;  // "Picture does not exists!\r<path>" or "Picture format must be bmp, jpeg or jpg!"
};

enum class PictureFormat { Bmp, Jpeg };

// The format a file name's extension names: .bmp, .jpg or .jpeg in any case; none for the rest.
std::optional<PictureFormat> PictureFormatByExtension(const std::filesystem::path& path);

// What the user is told when a picture opened from a file that was cut short or damaged: what
// could be decoded is shown, the rest is filled in.
inline constexpr const char* kPictureDamaged =
    "The picture file is incomplete or damaged.\rOnly the part that could be read is shown.";

// Chooses the decoder by extension and reads the file. A refusal comes back as a value; a file that
// cannot be read or decoded throws PictureError carrying the user-facing text. A picture decoded
// from a damaged file comes back with kPictureDamaged in `notice`. A JPEG photo comes upright (turned
// by its EXIF orientation) and, when `metadata` is given, with the metadata a saved copy carries on;
// a BMP file has none. Damaged metadata is left out and never stops the load.
std::variant<Bitmap24, LoadRefusal> ReadPictureFile(const std::filesystem::path& path,
                                                    std::string* notice = nullptr,
                                                    PictureMetadata* metadata = nullptr);

// A picture file opened for reading in two steps, for a caller that works on the first rows while
// the rest decode: Open makes ReadPictureFile's checks and refusals and reads the size and metadata;
// the picture is then made, and ReadRows fills it (a JPEG row by row, a BMP at once).
class PictureFileReader {
  public:
    static std::variant<PictureFileReader, LoadRefusal> Open(const std::filesystem::path& path);
    PictureFileReader(PictureFileReader&&) noexcept;
    PictureFileReader& operator=(PictureFileReader&&) noexcept;
    ~PictureFileReader();

    // The picture being filled: its full size at once, its rows as ReadRows gives them.
    Bitmap24& Picture() { return picture_; }
    PictureMetadata& Metadata() { return metadata_; }
    // Fills Picture(), telling rowsDone as rows from the top are complete. Returns kPictureDamaged
    // for a file cut short or damaged, else "". Call once.
    std::string ReadRows(const RowsDone& rowsDone = {});

  private:
    PictureFileReader() = default;
    std::vector<std::uint8_t> bytes_;
    std::unique_ptr<JpegRowReader> jpeg_;  // none for a BMP, decoded by Open
    Bitmap24 picture_;
    PictureMetadata metadata_;
};

// Fills `picture` (and `metadata` when given) and returns true, or hands the refusal text to
// showError and returns false; a damaged file's notice goes to showNotice after the picture is
// filled. Decoder and file-system errors propagate as PictureError. A failed load leaves `picture`
// and `metadata` untouched.
bool LoadPictureFile(const std::filesystem::path& path, Bitmap24& picture,
                     const std::function<void(const std::string&)>& showError,
                     const std::function<void(const std::string&)>& showNotice = {},
                     PictureMetadata* metadata = nullptr);

// Writes the picture in the given format. The file appears whole or not at all: it is written
// beside the target and renamed over it, so a failed save never spoils an existing file.
// Throws PictureError("Cannot create file \"%s\". %s") when the file cannot be written. A JPEG
// carries `metadata` when given (see EncodeJpeg); a BMP file holds pixels only. With `ready`, a
// JPEG is encoded as its rows become final; a BMP, stored bottom row first, waits for all of them.
void WritePictureFile(const Bitmap24& picture, const std::filesystem::path& path, PictureFormat format,
                      const PictureMetadata* metadata = nullptr, const RowsReady& ready = {});
// The same, keeping a file that exists at the target: throws FileExistsError and writes nothing.
void WriteNewPictureFile(const Bitmap24& picture, const std::filesystem::path& path, PictureFormat format,
                         const PictureMetadata* metadata = nullptr, const RowsReady& ready = {});
void WriteJpegFile(const Bitmap24& picture, const std::filesystem::path& path,
                   const PictureMetadata* metadata = nullptr, const RowsReady& ready = {});
void WriteBmpFile(const Bitmap24& picture, const std::filesystem::path& path);

}  // namespace pa
