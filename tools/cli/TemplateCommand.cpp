// template: decodes one .gph file to a BMP and prints its key colour.
#include <cstdio>

#include "Command.h"
#include "files/TemplateFile.h"

namespace pa::cli {

namespace {

int DecodeTemplateFile(const std::vector<std::string>& args) {
    const Arguments a(args, {}, 2);
    const std::filesystem::path out = a.Positional(1);
    if (OutputFormat(out) != PictureFormat::Bmp) throw UsageError("OUT must be a .bmp file");
    const TemplatePicture t = LoadTemplatePicture(a.Positional(0));
    WriteBmpFile(t.picture, out);
    std::printf("key 0x%06X\n", unsigned(t.key));
    return 0;
}

}  // namespace

extern const Command kTemplateCommand{"template", "FILE OUT.bmp", DecodeTemplateFile};

}  // namespace pa::cli
