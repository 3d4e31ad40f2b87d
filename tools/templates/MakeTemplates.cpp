// Writes the template library and the start-up picture below OUTDIR:
//   OUTDIR/pic/<kind>/<n>.gph, OUTDIR/pic/12/m<n>.gph and OUTDIR/pic/default.jpg.
// The same bytes on every run: every design draws from fixed seeds. With --sample-photos it writes
// instead the photo-like pictures the templates are judged on (beach.jpg, flower.jpg).
//   pa_make_templates OUTDIR [--kinds 1,5,...]
//   pa_make_templates --sample-photos DIR
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <ranges>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "Designs.h"
#include "files/BmpCodec.h"
#include "files/JpegCodec.h"
#include "files/TemplateFile.h"

namespace {

using namespace pa;

// The bytes go to a ".part" file beside the target and are then renamed onto it, so the final name
// never holds a half-written file. Parent directories are created first.
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    const std::filesystem::path part = path.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // The stream state is checked before the file closes. A failed write throws to main, which
        // exits with 1.
        if (!out) throw std::runtime_error("cannot write " + part.string());
    }
    std::filesystem::rename(part, path);
}

std::vector<std::uint8_t> Encode(const tpl::Drawing& drawing, int quality) {
    switch (drawing.encoding) {
        // JPEG uses the design's quality. GreyBmp8 writes the Mask held in the drawing's content
        // directly. Every other encoding converts to a bitmap and writes 24-bit BMP.
        case tpl::Encoding::Jpeg:
            return EncodeJpeg(tpl::ToBitmap(drawing), quality);
        case tpl::Encoding::GreyBmp8:
            return tpl::EncodeGreyBmp8(std::get<tpl::Mask>(drawing.content));
        default:
            return EncodeBmp24(tpl::ToBitmap(drawing));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pa_make_templates OUTDIR [--kinds 1,5,...] | --sample-photos DIR\n");
        return 2;
    }
    try {
        // Sample photos need DIR after the flag. They are variants 0 and 1 of DrawSamplePhoto, at
        // EncodeJpeg's default quality.
        if (std::string(argv[1]) == "--sample-photos" && argc >= 3) {
            WriteBytes(std::filesystem::path(argv[2]) / "beach.jpg",
                       EncodeJpeg(tpl::ToBitmap(tpl::DrawSamplePhoto(0))));
            WriteBytes(std::filesystem::path(argv[2]) / "flower.jpg",
                       EncodeJpeg(tpl::ToBitmap(tpl::DrawSamplePhoto(1))));
            return 0;
        }
        const std::filesystem::path pic = std::filesystem::path(argv[1]) / "pic";
        std::vector<int> kinds;
        // --kinds must come right after OUTDIR. "1,5" gives {1, 5}. A piece that is not a number
        // makes std::stoi throw, which ends the run with exit code 1.
        if (argc >= 4 && std::string(argv[2]) == "--kinds")
            for (const std::string s = argv[3]; const auto part : std::views::split(s, ','))
                kinds.push_back(std::stoi(std::string(part.begin(), part.end())));
        // With no kinds given, every family that has templates is written, in kFamilies order.
        // default.jpg, at quality 92, is written only in this case.
        if (kinds.empty()) {
            for (const Family& f : kFamilies)
                if (f.templateCount > 0) kinds.push_back(f.kind);
            WriteBytes(pic / "default.jpg", EncodeJpeg(tpl::ToBitmap(tpl::DrawStartPicture()), 92));
        }
        for (const int kind : kinds) {
            const tpl::Design& design = tpl::DesignOf(kind);  // refuses a kind without templates
            const Family& family = *FindFamily(kind);
            std::vector<std::string> prefixes = {""};
            // Families with frame masks get a second file per variant with prefix "m". Ten
            // variants then give twenty files.
            if (family.frameMasks) prefixes.push_back("m");
            // Each file is drawn, encoded at the design's quality, scrambled with the design's key
            // and then written.
            for (int variant = 0; variant < family.templateCount; ++variant)
                for (const std::string& prefix : prefixes)
                    WriteBytes(
                        TemplatePath(argv[1], kind, variant, prefix),
                        ScrambleTemplate(Encode(design.draw(variant, prefix), design.quality), design.key));
        }
    } catch (const std::exception& e) {
        // Files written before the error stay on disk.
        std::fprintf(stderr, "pa_make_templates: %s\n", e.what());
        return 1;
    }
    return 0;
}
