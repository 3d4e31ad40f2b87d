#pragma once
// JPEG files in memory through libjpeg. Errors throw JpegError with libjpeg's message code; the
// library never prints or exits.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "FileIO.h"
#include "PictureMetadata.h"
#include "effects/Bitmap24.h"

namespace pa {

// Full scale, accurate integer IDCT, fancy upsampling. Greyscale files go through the one-pass
// quantiser to 236 grey levels (default dithering). Sizes beyond kMaxPixels are refused before any
// pixel memory is taken; a progressive file with an absurd number of scans is stopped. A file cut
// short or damaged in its data still decodes (libjpeg fills what is missing); `warnings`, when
// given, receives how many such faults libjpeg reported.
// The pixels come as stored: templates and other pictures of our own are never turned.
Bitmap24 DecodeJpeg(std::span<const std::uint8_t> file, int* warnings = nullptr);

// A photo: decoded as DecodeJpeg does, then turned and mirrored upright as its EXIF orientation
// says (the size limit applies to the turned size), with the metadata that parsed. A photo without
// an orientation, or with 1 or a value out of range, comes exactly as DecodeJpeg gives it.
struct DecodedPhoto {
    Bitmap24 picture;
    PictureMetadata metadata;
};
DecodedPhoto DecodeJpegPhoto(std::span<const std::uint8_t> file, int* warnings = nullptr);

// Told that the top `rows` rows of a picture being filled are complete.
using RowsDone = std::function<void(int rows)>;
// Returns once the top `rows` rows of a picture being written are final (or throws to stop the write).
using RowsReady = std::function<void(int rows)>;

// The same decoder in two steps, for a caller that works on the first rows while the rest decode:
// the header (size checks, metadata) is read at once; ReadRows then fills the picture. The file's
// bytes must outlive the reader.
class JpegRowReader {
  public:
    // A photo is turned upright and keeps its metadata, as DecodeJpegPhoto; otherwise as DecodeJpeg.
    JpegRowReader(std::span<const std::uint8_t> file, bool photo);
    ~JpegRowReader();
    JpegRowReader(const JpegRowReader&) = delete;
    JpegRowReader& operator=(const JpegRowReader&) = delete;

    // The picture's size as it comes out (turned, for a photo on its side).
    int Width() const;
    int Height() const;
    PictureMetadata& Metadata();
    // A picture of that size for ReadRows, its pixels not yet set; "Not enough memory to open the
    // picture" when there is no room for it.
    Bitmap24 MakePicture() const;
    // Decodes every row into `picture`, which must be Width() x Height(), telling rowsDone as rows
    // from the top are complete (a photo upside down or on its side only once, at the end). Returns
    // how many faults libjpeg reported in the data. Call once.
    int ReadRows(Bitmap24& picture, const RowsDone& rowsDone = {});

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Baseline JFIF after jpeg_set_defaults, quality 90 (or as given), RGB input. The encoded bytes go
// to the sink in pieces as they are made, so no second copy of a large picture is held. With
// metadata, the file also carries its EXIF, XMP and IPTC (made fit for the new picture, see
// MetadataSegments) and its ICC profile; without, the bytes are exactly those of a plain file.
// With `ready`, each run of rows waits for it before it is encoded, so the file can be written
// while the last rows are still being made.
void EncodeJpeg(const Bitmap24& picture, const ByteSink& sink, int quality = 90,
                const PictureMetadata* metadata = nullptr, const RowsReady& ready = {});
std::vector<std::uint8_t> EncodeJpeg(const Bitmap24& picture, int quality = 90,
                                     const PictureMetadata* metadata = nullptr);

}  // namespace pa
