// render: one variant of one family onto a picture, as a cell (--resize) or a full-size step.
// replay: several steps in order at full size, as the editor rebuilds a picture for saving.
#include "Command.h"
#include "Interrupts.h"
#include "files/TemplateFile.h"
#include "workspace/ApplyEffect.h"
#include "workspace/Catalogue.h"
#include "workspace/Replay.h"

namespace pa::cli {

namespace {

void Resize(Bitmap24& picture, const std::string& size) {
    const auto x = size.find_first_of("xX");
    if (x == std::string::npos) throw UsageError("--resize takes WxH");
    const int width = ParseInt(size.substr(0, x), "width"), height = ParseInt(size.substr(x + 1), "height");
    if (width < 1 || height < 1 || std::int64_t(width) * height > kMaxPixels)
        throw UsageError("--resize needs a size of at least 1x1 and at most " + std::to_string(kMaxPixels) +
                         " pixels");
    picture = StretchNearest(picture, width, height);
}

int Render(const std::vector<std::string>& args) {
    const Arguments a(args, {"--kind", "--variant", "--value", "--color", "--resize", "--app-dir"}, 2);
    const std::filesystem::path out = a.Positional(1);
    const PictureFormat format = OutputFormat(out);
    const auto kindText = a.Option("--kind"), variantText = a.Option("--variant");
    if (!kindText || !variantText) throw UsageError("--kind and --variant are required");
    const EffectKind kind = ParseKind(*kindText);
    const int variant = ParseVariant(*variantText);
    const std::optional<int> value = ParseValue(kind, variant, a.Option("--value"));
    const ColorValue colour = a.Option("--color") ? ParseColor(*a.Option("--color")) : kDefaultEdgeColor;
    const auto resize = a.Option("--resize");

    const StepValues values{.variant = variant, .value = value, .edgeColor = colour};
    const InterruptScope interrupts;
    if (!resize) {
        const AppliedStep step{.kind = kind, .values = values};
        ReplayFile(a.Positional(0), out, format, {&step, 1}, TemplateLibrary(AppDir(a)), CarriedMetadata::None);
        return 0;
    }
    Bitmap24 picture = LoadInput(a.Positional(0));
    Resize(picture, *resize);
    StopIfInterrupted();
    ApplyEffect(picture, kind, values, TemplateLibrary(AppDir(a)));
    StopIfInterrupted();
    WritePictureFile(picture, out, format);
    StopIfInterrupted();
    return 0;
}

int Replay(const std::vector<std::string>& args) {
    const Arguments a(args, {"--step", "--app-dir"}, 2, {"--strip-metadata"});
    const std::filesystem::path out = a.Positional(1);
    const PictureFormat format = OutputFormat(out);
    const std::vector<AppliedStep> steps = ParseSteps(a);

    // The result is made on the loaded picture itself: nothing needs the picture as opened. A JPEG
    // result carries the photo's metadata on, as the editor's Save does.
    const InterruptScope interrupts;
    ReplayFile(a.Positional(0), out, format, steps, TemplateLibrary(AppDir(a)),
               a.Flag("--strip-metadata") ? CarriedMetadata::ColourProfileOnly : CarriedMetadata::All);
    return 0;
}

}  // namespace

extern const Command kRenderCommand{
    "render", "IN OUT --kind K --variant V [--value N] [--color C] [--resize WxH] [--app-dir DIR]", Render};
extern const Command kReplayCommand{
    "replay", "IN OUT --step KIND,VARIANT,VALUE,COLOR [--step ...] [--strip-metadata] [--app-dir DIR]",
    Replay};

}  // namespace pa::cli
