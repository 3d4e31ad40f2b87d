#include "JpegCodec.h"

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include <algorithm>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "PictureError.h"

namespace pa {

namespace {

// Ordinary progressive files have about ten scans; thousands only serve to stall the decoder.
constexpr long kMaxScans = 500;
// Rows handed to libjpeg per call.
constexpr int kRowBatch = 16;

// Encoded bytes collected before they go to the sink.
constexpr std::size_t kOutputChunk = 64 * 1024;

[[noreturn]] void ThrowJpegError(j_common_ptr info) {
    if (info->err->msg_code == JERR_OUT_OF_MEMORY) throw std::bad_alloc();
    char words[JMSG_LENGTH_MAX] = {};
    info->err->format_message(info, words);
    throw JpegError(info->err->msg_code, words);
}
void Silent(j_common_ptr) {}

void InstallErrorHandler(jpeg_error_mgr& err) {
    jpeg_std_error(&err);
    err.error_exit = ThrowJpegError;
    err.output_message = Silent;
}

void LimitScans(j_common_ptr info) {
    auto* d = reinterpret_cast<j_decompress_ptr>(info);
    if (info->is_decompressor && d->input_scan_number > kMaxScans)
        throw PictureError("The JPEG picture has too many scans to decode (more than " +
                           std::to_string(kMaxScans) + ")");
}

struct JpegReader {
    jpeg_decompress_struct info{};
    jpeg_error_mgr err{};
    jpeg_progress_mgr progress{};
    JpegReader() {
        info.err = &err;
        InstallErrorHandler(err);
        jpeg_create_decompress(&info);
        progress.progress_monitor = LimitScans;
        info.progress = &progress;
    }
    ~JpegReader() { jpeg_destroy_decompress(&info); }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;
};

// The encoder with a destination that passes each full chunk to the sink. The chunk is ours, not
// libjpeg's, so no error path can free it twice.
struct JpegWriter {
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    jpeg_destination_mgr destination{};
    std::vector<JOCTET> chunk;
    const ByteSink& sink;

    explicit JpegWriter(const ByteSink& out) : chunk(kOutputChunk), sink(out) {
        info.err = &err;
        InstallErrorHandler(err);
        jpeg_create_compress(&info);
        destination.init_destination = [](j_compress_ptr c) { Self(c).Restart(); };
        destination.empty_output_buffer = [](j_compress_ptr c) -> boolean {
            Self(c).Flush(Self(c).chunk.size());  // libjpeg calls this with the whole chunk full
            Self(c).Restart();
            return TRUE;
        };
        destination.term_destination = [](j_compress_ptr c) {
            Self(c).Flush(Self(c).chunk.size() - c->dest->free_in_buffer);
        };
        info.dest = &destination;
        info.client_data = this;
    }
    ~JpegWriter() { jpeg_destroy_compress(&info); }
    JpegWriter(const JpegWriter&) = delete;
    JpegWriter& operator=(const JpegWriter&) = delete;

    static JpegWriter& Self(j_compress_ptr c) { return *static_cast<JpegWriter*>(c->client_data); }
    void Restart() {
        destination.next_output_byte = chunk.data();
        destination.free_in_buffer = chunk.size();
    }
    void Flush(std::size_t bytes) { sink(std::span<const std::uint8_t>(chunk.data(), bytes)); }
};

// Where decoded rows land in a picture that is to show upright. Without a turn a row goes straight
// into its place (mirrored afterwards where needed). A quarter turn puts each row into a column:
// rows gather in bounce rows and go out together, so each row of the picture is written a run of
// pixels at a time rather than one pixel per decoded row.
class RowPlacer {
  public:
    RowPlacer(Bitmap24& picture, int orientation, int storedWidth, int storedHeight)
        : picture_(picture), orientation_(orientation), width_(storedWidth), height_(storedHeight) {
        if (SwapsSides(orientation_)) bounce_.resize(std::size_t(kBounceRows) * RowBytes());
    }
    // How many more rows may be decoded before they must be placed.
    int Room() const { return bounce_.empty() ? kRowBatch : std::min(kRowBatch, kBounceRows - gathered_); }
    // Where stored row y is to be decoded; rows come in order.
    std::uint8_t* Land(int y) {
        if (!bounce_.empty()) return bounce_.data() + std::size_t(y - placed_) * RowBytes();
        const bool upsideDown = orientation_ == 3 || orientation_ == 4;
        return picture_.RowPtr(upsideDown ? height_ - 1 - y : y);
    }
    // Stored rows first .. first + count - 1 are decoded where Land said.
    void Place(int first, int count) {
        if (bounce_.empty()) {
            if (orientation_ == 2 || orientation_ == 3)
                for (int y = first; y < first + count; ++y) Mirror(Land(y));
            return;
        }
        gathered_ += count;
        if (gathered_ == kBounceRows || first + count == height_) Scatter();
    }

  private:
    static constexpr int kBounceRows = 64;

    std::size_t RowBytes() const { return std::size_t(width_) * 3; }
    // Stored pixel (x, y) goes to column X(y) of row Y(x).
    void Scatter() {
        const bool rowsToTheRight = orientation_ == 6 || orientation_ == 7;  // row 0 at the right edge
        const bool columnsDown = orientation_ == 5 || orientation_ == 6;     // column 0 at the top
        for (int x = 0; x < width_; ++x) {
            std::uint8_t* row = picture_.RowPtr(columnsDown ? x : width_ - 1 - x);
            const std::uint8_t* from = bounce_.data() + std::size_t(x) * 3;
            for (int i = 0; i < gathered_; ++i, from += RowBytes()) {
                const int y = placed_ + i;
                std::uint8_t* to = row + std::size_t(rowsToTheRight ? height_ - 1 - y : y) * 3;
                to[0] = from[0], to[1] = from[1], to[2] = from[2];
            }
        }
        placed_ += gathered_;
        gathered_ = 0;
    }
    void Mirror(std::uint8_t* row) const {
        for (std::size_t a = 0, b = std::size_t(width_ - 1) * 3; a < b; a += 3, b -= 3)
            for (int c = 0; c < 3; ++c) std::swap(row[a + std::size_t(c)], row[b + std::size_t(c)]);
    }

    Bitmap24& picture_;
    const int orientation_, width_, height_;
    std::vector<std::uint8_t> bounce_;
    int placed_ = 0;    // stored rows written into the picture
    int gathered_ = 0;  // stored rows waiting in the bounce rows
};

// Reads decoded rows into the picture, through a scratch row and `convert` when rowBytes is given.
template <typename Convert>
void DecodeRows(JpegReader& r, RowPlacer& placer, std::size_t rowBytes, const RowsDone& told, Convert convert) {
    std::unique_ptr<std::uint8_t[]> scratch;
    if (rowBytes) scratch = std::make_unique<std::uint8_t[]>(rowBytes * kRowBatch);
    while (r.info.output_scanline < r.info.output_height) {
        const int first = int(r.info.output_scanline);
        const int count = std::min<int>(placer.Room(), int(r.info.output_height) - first);
        JSAMPROW rows[kRowBatch];
        for (int i = 0; i < count; ++i)
            rows[i] = scratch ? scratch.get() + std::size_t(i) * rowBytes : placer.Land(first + i);
        const int got = int(jpeg_read_scanlines(&r.info, rows, JDIMENSION(count)));
        // libjpeg pads data cut short itself; a read that still gives nothing would leave rows
        // unwritten, so the file is refused as one that ends too early.
        if (got <= 0) throw JpegError(JERR_INPUT_EOF);
        if (scratch)
            for (int i = 0; i < got; ++i) convert(rows[i], placer.Land(first + i));
        placer.Place(first, got);
        told(first + got);
    }
}

// The APP segments that carry metadata are kept while the header is read.
void KeepMetadataSegments(JpegReader& r) {
    for (int app : {1, 2, 13}) jpeg_save_markers(&r.info, JPEG_APP0 + app, 0xFFFF);
}

PictureMetadata ReadMetadata(JpegReader& r) {
    std::vector<JpegSegment> segments;
    for (jpeg_saved_marker_ptr m = r.info.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1 || m->marker == JPEG_APP0 + 13)
            segments.push_back({m->marker, std::vector<std::uint8_t>(m->data, m->data + m->data_length)});
    std::vector<std::uint8_t> icc;
    JOCTET* profile = nullptr;
    unsigned int length = 0;
    // A broken profile is a warning to libjpeg, but no fault of the picture's data.
    const long warnings = r.err.num_warnings;
    if (jpeg_read_icc_profile(&r.info, &profile, &length)) {
        const std::unique_ptr<JOCTET, decltype(&std::free)> owned(profile, &std::free);
        icc.assign(profile, profile + length);
    }
    r.err.num_warnings = warnings;
    return ParseJpegMetadata(segments, std::move(icc));
}

}  // namespace

struct JpegRowReader::State {
    JpegReader r;
    PictureMetadata metadata;
    int width = 0, height = 0;
    bool read = false;
};

// The decoder behind DecodeJpeg and DecodeJpegPhoto; only a photo is turned upright.
JpegRowReader::JpegRowReader(std::span<const std::uint8_t> file, bool photo) try : state_(std::make_unique<State>()) {
    JpegReader& r = state_->r;
    jpeg_mem_src(&r.info, file.data(), static_cast<unsigned long>(file.size()));
    if (photo) KeepMetadataSegments(r);
    jpeg_read_header(&r.info, TRUE);
    if (photo) state_->metadata = ReadMetadata(r);
    const bool swap = SwapsSides(state_->metadata.orientation);
    state_->width = int(swap ? r.info.image_height : r.info.image_width);
    state_->height = int(swap ? r.info.image_width : r.info.image_height);
    CheckPictureSize(std::uint32_t(state_->width), std::uint32_t(state_->height));
} catch (const std::bad_alloc&) {
    throw PictureError(kNoMemoryToOpen);
}

JpegRowReader::~JpegRowReader() = default;

int JpegRowReader::Width() const {
    return state_->width;
}
int JpegRowReader::Height() const {
    return state_->height;
}
PictureMetadata& JpegRowReader::Metadata() {
    return state_->metadata;
}

Bitmap24 JpegRowReader::MakePicture() const try {
    return Bitmap24::Uninitialized(state_->width, state_->height);
} catch (const std::bad_alloc&) {
    throw PictureError(kNoMemoryToOpen);
}

int JpegRowReader::ReadRows(Bitmap24& picture, const RowsDone& rowsDone) try {
    if (state_->read) throw std::logic_error("JPEG rows read twice");
    state_->read = true;
    JpegReader& r = state_->r;
    r.info.dct_method = JDCT_ISLOW;
    r.info.do_fancy_upsampling = TRUE;
    r.info.scale_num = r.info.scale_denom = 1;

    const bool grey = r.info.num_components == 1;
    const bool cmyk = r.info.jpeg_color_space == JCS_CMYK || r.info.jpeg_color_space == JCS_YCCK;
    if (grey) {
        r.info.out_color_space = JCS_GRAYSCALE;
        r.info.quantize_colors = TRUE;
        r.info.two_pass_quantize = FALSE;
        r.info.desired_number_of_colors = 236;
    } else if (cmyk) {
        r.info.out_color_space = JCS_CMYK;
    } else {
        r.info.out_color_space = JCS_EXT_BGR;  // the picture's own byte order
    }
    jpeg_start_decompress(&r.info);
    const int storedWidth = int(r.info.output_width), storedHeight = int(r.info.output_height);
    const int orientation = state_->metadata.orientation;
    if (picture.Width() != state_->width || picture.Height() != state_->height)
        throw std::logic_error("JPEG rows read into a picture of another size");
    RowPlacer placer(picture, orientation, storedWidth, storedHeight);
    // Rows land from the top in their final place only when the picture is not turned over.
    const bool inOrder = orientation == 1 || orientation == 2;
    const RowsDone told = [&](int rows) {
        if (rowsDone && (inOrder || rows == storedHeight)) rowsDone(inOrder ? rows : state_->height);
    };
    const std::size_t width = r.info.output_width;
    if (grey) {
        const JSAMPLE* levels = r.info.colormap[0];
        DecodeRows(r, placer, width, told, [&](const std::uint8_t* in, std::uint8_t* out) {
            for (std::size_t x = 0; x < width; ++x, out += 3) out[0] = out[1] = out[2] = levels[in[x]];
        });
    } else if (cmyk) {
        // Stored inverted, as the files that carry CMYK are written: a channel is (255 - C) etc.
        DecodeRows(r, placer, 4 * width, told, [&](const std::uint8_t* in, std::uint8_t* out) {
            for (std::size_t x = 0; x < width; ++x, in += 4, out += 3) {
                const unsigned k = in[3];
                out[0] = std::uint8_t((in[2] * k + 127) / 255);
                out[1] = std::uint8_t((in[1] * k + 127) / 255);
                out[2] = std::uint8_t((in[0] * k + 127) / 255);
            }
        });
    } else {
        DecodeRows(r, placer, 0, told, [](const std::uint8_t*, std::uint8_t*) {});
    }
    jpeg_finish_decompress(&r.info);
    // Counted by libjpeg's own message hook for every warning (data cut short, bad codes).
    return int(r.err.num_warnings);
} catch (const std::bad_alloc&) {
    throw PictureError(kNoMemoryToOpen);
}

namespace {

DecodedPhoto Decode(std::span<const std::uint8_t> file, int* warnings, bool photo) {
    JpegRowReader reader(file, photo);
    DecodedPhoto result{.picture = reader.MakePicture(), .metadata = {}};
    const int faults = reader.ReadRows(result.picture);
    if (warnings) *warnings = faults;
    result.metadata = std::move(reader.Metadata());
    return result;
}

}  // namespace

Bitmap24 DecodeJpeg(std::span<const std::uint8_t> file, int* warnings) {
    return Decode(file, warnings, false).picture;
}

DecodedPhoto DecodeJpegPhoto(std::span<const std::uint8_t> file, int* warnings) {
    return Decode(file, warnings, true);
}

void EncodeJpeg(const Bitmap24& picture, const ByteSink& sink, int quality, const PictureMetadata* metadata,
                const RowsReady& ready) {
    if (picture.Empty()) throw PictureError("An empty picture cannot be saved as JPEG");
    try {
        JpegWriter w(sink);
        w.info.image_width = JDIMENSION(picture.Width());
        w.info.image_height = JDIMENSION(picture.Height());
        w.info.input_components = 3;
        // The picture's blue-green-red rows go in as they are; libjpeg reorders them to red-green-blue.
        w.info.in_color_space = JCS_EXT_BGR;
        jpeg_set_defaults(&w.info);
        jpeg_set_quality(&w.info, quality, TRUE);
        // Metadata blocks are made before the first byte goes out, so a failure there writes nothing.
        std::vector<JpegSegment> segments;
        if (metadata) segments = MetadataSegments(*metadata, picture.Width(), picture.Height());
        jpeg_start_compress(&w.info, TRUE);
        for (const JpegSegment& s : segments)
            jpeg_write_marker(&w.info, s.marker, s.payload.data(), unsigned(s.payload.size()));
        if (metadata && !metadata->icc.empty())
            jpeg_write_icc_profile(&w.info, metadata->icc.data(), unsigned(metadata->icc.size()));
        while (w.info.next_scanline < w.info.image_height) {
            const int first = int(w.info.next_scanline);
            const int count = std::min<int>(kRowBatch, picture.Height() - first);
            if (ready) ready(first + count);
            JSAMPROW rows[kRowBatch];
            for (int i = 0; i < count; ++i) rows[i] = const_cast<std::uint8_t*>(picture.RowPtr(first + i));
            jpeg_write_scanlines(&w.info, rows, JDIMENSION(count));
        }
        jpeg_finish_compress(&w.info);
    } catch (const std::bad_alloc&) {
        throw PictureError(kNoMemoryToSave);
    }
}

std::vector<std::uint8_t> EncodeJpeg(const Bitmap24& picture, int quality, const PictureMetadata* metadata) {
    std::vector<std::uint8_t> file;
    EncodeJpeg(
        picture,
        [&](std::span<const std::uint8_t> bytes) { file.insert(file.end(), bytes.begin(), bytes.end()); },
        quality, metadata);
    return file;
}

}  // namespace pa
