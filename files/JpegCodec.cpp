#include "JpegCodec.h"

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include <algorithm>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "PictureError.h"

namespace pa {

namespace {

// Ordinary progressive files have about ten scans; thousands only serve to stall the decoder.
constexpr long kMaxScans = 500;
// Rows handed to libjpeg per call.
constexpr int kRowBatch = 16;

constexpr const char* kNoMemoryToOpen = "Not enough memory to open the picture";
constexpr const char* kNoMemoryToSave = "Not enough memory to save the picture";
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

// Reads decoded rows straight into the picture's rows.
template <typename Convert>
void ReadRows(JpegReader& r, Bitmap24& picture, std::size_t rowBytes, Convert convert) {
    std::unique_ptr<std::uint8_t[]> scratch;
    if (rowBytes) scratch = std::make_unique<std::uint8_t[]>(rowBytes * kRowBatch);
    while (r.info.output_scanline < r.info.output_height) {
        const int first = int(r.info.output_scanline);
        const int count = std::min<int>(kRowBatch, int(r.info.output_height) - first);
        JSAMPROW rows[kRowBatch];
        for (int i = 0; i < count; ++i)
            rows[i] = scratch ? scratch.get() + std::size_t(i) * rowBytes : picture.RowPtr(first + i);
        const int got = int(jpeg_read_scanlines(&r.info, rows, JDIMENSION(count)));
        // libjpeg pads data cut short itself; a read that still gives nothing would leave rows
        // unwritten, so the file is refused as one that ends too early.
        if (got <= 0) throw JpegError(JERR_INPUT_EOF);
        if (scratch)
            for (int i = 0; i < got; ++i) convert(rows[i], picture.RowPtr(first + i));
    }
}

}  // namespace

Bitmap24 DecodeJpeg(std::span<const std::uint8_t> file, int* warnings) {
    try {
        JpegReader r;
        jpeg_mem_src(&r.info, file.data(), static_cast<unsigned long>(file.size()));
        jpeg_read_header(&r.info, TRUE);
        CheckPictureSize(r.info.image_width, r.info.image_height);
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
        Bitmap24 picture = Bitmap24::Uninitialized(int(r.info.output_width), int(r.info.output_height));
        const std::size_t width = r.info.output_width;
        if (grey) {
            const JSAMPLE* levels = r.info.colormap[0];
            ReadRows(r, picture, width, [&](const std::uint8_t* in, std::uint8_t* out) {
                for (std::size_t x = 0; x < width; ++x, out += 3) out[0] = out[1] = out[2] = levels[in[x]];
            });
        } else if (cmyk) {
            // Stored inverted, as the files that carry CMYK are written: a channel is (255 - C) etc.
            ReadRows(r, picture, 4 * width, [&](const std::uint8_t* in, std::uint8_t* out) {
                for (std::size_t x = 0; x < width; ++x, in += 4, out += 3) {
                    const unsigned k = in[3];
                    out[0] = std::uint8_t((in[2] * k + 127) / 255);
                    out[1] = std::uint8_t((in[1] * k + 127) / 255);
                    out[2] = std::uint8_t((in[0] * k + 127) / 255);
                }
            });
        } else {
            ReadRows(r, picture, 0, [](const std::uint8_t*, std::uint8_t*) {});
        }
        jpeg_finish_decompress(&r.info);
        // Counted by libjpeg's own message hook for every warning (data cut short, bad codes).
        if (warnings) *warnings = int(r.err.num_warnings);
        return picture;
    } catch (const std::bad_alloc&) {
        throw PictureError(kNoMemoryToOpen);
    }
}

void EncodeJpeg(const Bitmap24& picture, const ByteSink& sink, int quality) {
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
        jpeg_start_compress(&w.info, TRUE);
        while (w.info.next_scanline < w.info.image_height) {
            const int first = int(w.info.next_scanline);
            const int count = std::min<int>(kRowBatch, picture.Height() - first);
            JSAMPROW rows[kRowBatch];
            for (int i = 0; i < count; ++i) rows[i] = const_cast<std::uint8_t*>(picture.RowPtr(first + i));
            jpeg_write_scanlines(&w.info, rows, JDIMENSION(count));
        }
        jpeg_finish_compress(&w.info);
    } catch (const std::bad_alloc&) {
        throw PictureError(kNoMemoryToSave);
    }
}

std::vector<std::uint8_t> EncodeJpeg(const Bitmap24& picture, int quality) {
    std::vector<std::uint8_t> file;
    EncodeJpeg(
        picture,
        [&](std::span<const std::uint8_t> bytes) { file.insert(file.end(), bytes.begin(), bytes.end()); },
        quality);
    return file;
}

}  // namespace pa
