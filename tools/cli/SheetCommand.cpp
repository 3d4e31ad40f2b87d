// sheet: the ten cells of one family laid out as a contact sheet, as the editor fills them from a
// picture; with --tiles preview, each variant as the preview pane shows it after a click instead.
#include <algorithm>

#include "Command.h"
#include "files/TemplateFile.h"
#include "workspace/Workspace.h"

namespace pa::cli {

namespace {

// Five columns, so the ten cells fill two rows.
constexpr int kColumns = 5;
constexpr int kGap = 6;
constexpr std::uint8_t kBackground = 0x30;

// Copies the tile row by row, starting at byte 3*left of each sheet row (3 bytes per pixel). The
// tile must fit inside the sheet, and Sheet sizes the sheet to make sure it does.
void Paste(Bitmap24& sheet, const Bitmap24& tile, int left, int top) {
    for (int y = 0; y < tile.Height(); ++y)
        std::copy(tile.RowPtr(y), tile.RowPtr(y) + tile.RowBytes(),
                  sheet.RowPtr(top + y) + 3 * std::size_t(left));
}

int Sheet(const std::vector<std::string>& args) {
    const Arguments a(args, {"--kind", "--color", "--app-dir", "--tiles"}, 2);
    const std::filesystem::path out = a.Positional(1);
    const PictureFormat format = OutputFormat(out);
    const auto kindText = a.Option("--kind");
    if (!kindText) throw UsageError("--kind is required");
    const EffectKind kind = ParseKind(*kindText);
    const std::string tileKind = a.Option("--tiles").value_or("cells");
    if (tileKind != "cells" && tileKind != "preview") throw UsageError("--tiles takes cells or preview");
    const bool preview = tileKind == "preview";

    const TemplateLibrary templates(AppDir(a));
    Workspace workspace(templates);
    workspace.InstallPicture(LoadInput(a.Positional(0)));
    if (auto colour = a.Option("--color")) workspace.SetEdgeColor(ParseColor(*colour));
    workspace.FillEffectCells(kind);

    std::vector<Bitmap24> tiles;
    for (int i = 0; i < kCellCount; ++i) {
        if (!preview) {
            tiles.push_back(workspace.Cell(i));
            continue;
        }
        // Clicking a cell first makes PreviewPicture show that variant, the same way a click in
        // the editor would.
        workspace.ClickCell(i);
        tiles.push_back(workspace.PreviewPicture());
    }
    // The sheet is sized from the first tile, and every tile is placed on that same grid.
    const int tileW = tiles[0].Width(), tileH = tiles[0].Height();
    // The row count rounds up: (10 + 4) / 5 = 2.
    const int rows = (kCellCount + kColumns - 1) / kColumns;
    // One gap before each column and row, plus one at the far edge. Example: 100x80 tiles give
    // 5*106+6 = 536 by 2*86+6 = 178 pixels.
    Bitmap24 sheet(kColumns * (tileW + kGap) + kGap, rows * (tileH + kGap) + kGap);
    // Every byte of every row is set to 0x30, so the gaps are a dark grey.
    for (int y = 0; y < sheet.Height(); ++y) std::fill(sheet.Row(y).begin(), sheet.Row(y).end(), kBackground);
    for (int i = 0; i < kCellCount; ++i)
        Paste(sheet, tiles[std::size_t(i)], kGap + (i % kColumns) * (tileW + kGap),
              kGap + (i / kColumns) * (tileH + kGap));
    WritePictureFile(sheet, out, format);
    return 0;
}

}  // namespace

extern const Command kSheetCommand{
    "sheet", "IN OUT --kind K [--color C] [--tiles cells|preview] [--app-dir DIR]", Sheet};

}  // namespace pa::cli
