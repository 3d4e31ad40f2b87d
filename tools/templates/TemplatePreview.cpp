// Draws the designs in memory and lays each family out over a photo the way the editor's ten cells
// show them, so designs can be judged without the file codecs. Writes binary PPM files.
//   pa_template_preview OUTDIR [--kinds 1,5,...] [--photo FILE.ppm]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <ranges>
#include <string>
#include <tuple>

#include "Catalogue.h"
#include "Designs.h"
#include "effects/Overlays.h"
#include "effects/Pixels.h"

namespace {

using namespace pa;

// Draws each template the first time it is asked for and keeps the bitmap keyed by kind, variant
// and prefix. The ten cells and every photo then reuse one drawing. The map is mutable because
// Load is const.
class DrawnTemplates : public TemplateSource {
public:
    TemplatePicture Load(int kind, int variant, std::string_view prefix) const override {
        const auto key = std::make_tuple(kind, variant, std::string(prefix));
        auto it = cache_.find(key);
        // A template is drawn only on a miss. std::map keeps the stored bitmap in place as later
        // entries are added.
        if (it == cache_.end()) it = cache_.emplace(key, tpl::ToBitmap(tpl::DrawTemplate(kind, variant, prefix))).first;
        return {it->second, 0};
    }

private:
    mutable std::map<std::tuple<int, int, std::string>, Bitmap24> cache_;
};

// Writes a binary P6 file: a text header, then three bytes per pixel. The bitmap stores each pixel
// as blue, green, red, so the bytes are written in reverse.
void WritePpm(const std::filesystem::path& path, const Bitmap24& b) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << b.Width() << ' ' << b.Height() << "\n255\n";
    for (int y = 0; y < b.Height(); ++y) {
        const std::uint8_t* row = b.RowPtr(y);
        for (int x = 0; x < b.Width(); ++x) out.put(char(row[3 * x + 2])).put(char(row[3 * x + 1])).put(char(row[3 * x]));
    }
}

Bitmap24 ReadPpm(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxv = 0;
    in >> magic >> w >> h >> maxv;
    // get() steps over the single whitespace byte after the maximum value, where the binary pixels
    // begin. The header fields are read only to reach that point.
    in.get();
    Bitmap24 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            char rgb[3];
            in.read(rgb, 3);
            std::uint8_t* p = b.RowPtr(y) + 3 * x;
            // The file holds red, green, blue; the pixel is stored back as blue, green, red to
            // match WritePpm.
            p[0] = std::uint8_t(rgb[2]);
            p[1] = std::uint8_t(rgb[1]);
            p[2] = std::uint8_t(rgb[0]);
        }
    return b;
}

// Copies the cell row by row into the sheet at (left, top) without clipping, so the cell must fit
// inside the sheet at that position.
void Paste(Bitmap24& sheet, const Bitmap24& cell, int left, int top) {
    for (int y = 0; y < cell.Height(); ++y)
        std::copy(cell.RowPtr(y), cell.RowPtr(y) + cell.RowBytes(), sheet.RowPtr(top + y) + 3 * left);
}

void Render(Bitmap24& b, int kind, int variant, const TemplateSource& t) {
    // Kind 10 is drawn as a texture, 11 as an edge with the colour MakeColor(0, 0x80, 0) and 12 as
    // a frame. Every other kind goes through PresetPic with 0.5.
    if (kind == 10) Texture(b, kind, variant, t);
    else if (kind == 11) Edge(b, kind, variant, MakeColor(0, 0x80, 0), t);
    else if (kind == 12) Frame(b, kind, variant, t);
    else PresetPic(b, kind, 0.5, variant, t);
}

// Ten 150 x 150 cells in two rows of five, and below them variant 0..9 at preview size.
Bitmap24 Sheet(const Bitmap24& photo, int kind, const TemplateSource& t, int cell, int gap) {
    const int columns = 5, rows = 2;
    // With cell 150 and gap 6 the sheet is 786 by 318: five cells and six gaps across, two cells
    // and three gaps down.
    Bitmap24 sheet(columns * (cell + gap) + gap, rows * (cell + gap) + gap);
    for (int y = 0; y < sheet.Height(); ++y)
        for (std::uint8_t& v : sheet.Row(y)) v = 0x30;
    for (int i = 0; i < 10; ++i) {
        // A 150 cell is square; any other size is two thirds as tall, so the 240 used for --large
        // gives 240 by 160. The photo is stretched again for each cell, and variant i is drawn
        // onto it.
        Bitmap24 c = StretchNearest(photo, cell, cell * (cell == 150 ? 1 : 2) / (cell == 150 ? 1 : 3));
        Render(c, kind, i, t);
        Paste(sheet, c, gap + (i % columns) * (cell + gap), gap + (i / columns) * (cell + gap));
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pa_template_preview OUTDIR [--kinds 1,5] [--photo FILE.ppm] [--large]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    std::vector<int> kinds;
    std::vector<std::pair<std::string, Bitmap24>> photos;
    bool large = false;
    // Options after OUTDIR may come in any order, and unrecognised ones are ignored.
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--kinds" && i + 1 < argc) {
            // Splits the list on commas; std::stoi throws on any part that is not a number.
            for (const std::string s = argv[++i]; const auto part : std::views::split(s, ','))
                kinds.push_back(std::stoi(std::string(part.begin(), part.end())));
        } else if (a == "--photo" && i + 1 < argc) {
            const std::filesystem::path p = argv[++i];
            photos.emplace_back(p.stem().string(), ReadPpm(p));
        } else if (a == "--large") {
            large = true;
        }
    }
    // Without --kinds, every family in the catalogue is previewed.
    if (kinds.empty())
        for (const tpl::Family& f : tpl::Families()) kinds.push_back(f.kind);
    // The three drawn scenes are added after any --photo files, and each photo is also written out
    // on its own.
    photos.emplace_back("start", tpl::ToBitmap(tpl::DrawStartPicture()));
    photos.emplace_back("beach", tpl::ToBitmap(tpl::DrawSamplePhoto(0)));
    photos.emplace_back("flower", tpl::ToBitmap(tpl::DrawSamplePhoto(1)));
    for (const auto& [name, photo] : photos) WritePpm(out / (name + ".ppm"), photo);
    const DrawnTemplates templates;
    for (const int kind : kinds) {
        for (const auto& [name, photo] : photos) {
            const std::string file = std::to_string(kind) + "-" + name + ".ppm";
            // One sheet is written for each kind and photo, named kind-photo.ppm.
            WritePpm(out / file, Sheet(photo, kind, templates, large ? 240 : 150, 6));
        }
        // The templates themselves, at 240 by 160 in a five by two grid with 6 px gaps, giving a
        // sheet of 1236 by 338.
        Bitmap24 raw(5 * 246 + 6, 2 * 166 + 6);
        for (int i = 0; i < 10; ++i)
            Paste(raw, StretchNearest(templates.Load(kind, i, "").picture, 240, 160), 6 + (i % 5) * 246, 6 + (i / 5) * 166);
        WritePpm(out / (std::to_string(kind) + "-templates.ppm"), raw);
    }
    return 0;
}
