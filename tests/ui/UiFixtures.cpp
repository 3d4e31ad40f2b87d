/*
 * Test doubles and reference renders for the UI tests. Each recorder or answer class puts its own
 * lambda into a platform hook when it is constructed. It keeps what the setter returns and passes
 * that back to the setter when it is destroyed, so instances must be scoped and must end in
 * reverse order. The lambdas capture `this`, which is why copying is deleted. AppFolder fills a
 * temporary program folder with a JPEG start picture and scrambled BMP templates. The Expected
 * helpers run ApplyEffect on the working picture so the result can be compared with Shown.
 */
#include "UiFixtures.h"

#include <QUrl>
#include <algorithm>
#include <variant>

#include "effects/Pixels.h"
#include "files/BmpCodec.h"
#include "files/JpegCodec.h"
#include "files/PictureFile.h"
#include "ui/BitmapBridge.h"

namespace pa::uitest {

BoxRecorder::BoxRecorder()
    : previous_(platform::SetMessageBoxPresenter(
          [this](const platform::MessageBoxRequest& request) { boxes.push_back(request); })) {}

BoxRecorder::~BoxRecorder() {
    platform::SetMessageBoxPresenter(std::move(previous_));
}

ColorDialogAnswer::ColorDialogAnswer(std::optional<QColor> answer)
    : previous_(platform::SetColorDialogPresenter([this, answer](QWidget*, const QColor&) {
          // Counts every call, including the ones answered with the empty optional that means
          // cancel.
          ++asked;
          return answer;
      })) {}

ColorDialogAnswer::~ColorDialogAnswer() {
    platform::SetColorDialogPresenter(std::move(previous_));
}

FileDialogAnswer::FileDialogAnswer(User user, bool replace)
    : previous_(platform::SetFileDialogPresenter({[this, user](platform::FileDialog& dialog) {
                                                      ++asked;
                                                      return user(dialog);
                                                  },
                                                  [this, replace](const QString& path) {
                                                      // Every replace question is kept in order, and each
                                                      // one gets the same answer.
                                                      replaceQuestions.push_back(path);
                                                      return replace;
                                                  }})) {}

FileDialogAnswer::~FileDialogAnswer() {
    platform::SetFileDialogPresenter(std::move(previous_));
}

FileDialogAnswer::User TypeName(const std::filesystem::path& path, std::optional<int> type) {
    return [path, type](platform::FileDialog& dialog) -> std::optional<QString> {
        // With no `type`, the dialog's current type is left as it is.
        if (type) dialog.ChooseType(*type);
        return QString::fromStdString(path.string());
    };
}

ShellRecorder::ShellRecorder(std::vector<std::string> openable)
    : previous_(platform::SetShellPresenter(
          [this](const platform::ShellRequest& request) { requests.push_back(request); })),
      previousQuery_(platform::SetOpenerQuery([openable](const QUrl& target) {
          // A web address by its scheme ("https:"), a file by the end of its name.
          const std::string name =
              target.isLocalFile() ? target.toLocalFile().toStdString() : target.scheme().toStdString() + ":";
          // Suffix match: ".html" matches "/tmp/a/index.html", and "https:" matches the scheme
          // name built above. The size check comes first, so the subtraction cannot wrap when the
          // name is shorter than the ending.
          return std::any_of(openable.begin(), openable.end(), [&](const std::string& end) {
              return name.size() >= end.size() &&
                     name.compare(name.size() - end.size(), end.size(), end) == 0;
          });
      })) {}

ShellRecorder::~ShellRecorder() {
    platform::SetOpenerQuery(std::move(previousQuery_));
    platform::SetShellPresenter(std::move(previous_));
}

AppFolder::AppFolder(std::optional<Bitmap24> startPicture, const std::vector<std::pair<int, int>>& missing)
    : templates_(dir_.Path()) {
    if (startPicture) test::WriteBytes(StartPicturePath(), EncodeJpeg(*startPicture));
    const ColorValue key = MakeColor(0, 0, 255);  // a BMP template's key always has blue 255
    for (const Family& f : kFamilies) {
        if (f.kind == kColorKind || f.kind == kSketchKind || f.kind == kArtKind) continue;
        for (int v = 0; v < kCellCount; ++v) {
            // Listed (kind, variant) pairs get no file, so tests can see how an absent template is
            // handled.
            if (std::find(missing.begin(), missing.end(), std::pair(f.kind, v)) != missing.end()) continue;
            Bitmap24 overlay = test::MakeGradient(6 + v, 5 + f.kind % 4);
            // The corner colour depends on both variant and kind, so every template differs: kind
            // 3, variant 2 gives (235, 60, 128).
            test::SetPixel(overlay, 0, 0, {255 - 10 * v, 20 * f.kind % 256, 128});
            test::WriteBytes(TemplatePath(Path(), f.kind, v), ScrambleTemplate(EncodeBmp24(overlay), key));
            // Frames also get a second template per variant under the "m" name.
            if (f.kind == kFrameKind)
                test::WriteBytes(TemplatePath(Path(), f.kind, v, "m"),
                                 ScrambleTemplate(EncodeBmp24(test::MakeGradient(5, 4 + v % 3)), key));
        }
    }
}

Bitmap24 AppFolder::LoadedStartPicture() const {
    auto result = ReadPictureFile(StartPicturePath());
    // Any read result other than a decoded picture gives an empty Bitmap24.
    if (auto* picture = std::get_if<Bitmap24>(&result)) return std::move(*picture);
    return {};
}

Bitmap24 AppFolder::WorkingPicture() const {
    const Bitmap24 loaded = LoadedStartPicture();
    // The picture is fitted into the pane's size, then scaled by nearest neighbour to exactly that
    // size.
    const PaneRect fit = FitImageToPane(loaded.Width(), loaded.Height(), kPaneWidth, kPaneHeight);
    return StretchNearest(loaded, fit.width, fit.height);
}

Bitmap24 ExpectedCell(const Bitmap24& working, EffectKind kind, int variant, ColorValue colour,
                      const TemplateSource& templates) {
    // A cell is the working picture shrunk to cell size, with no effect parameter, unlike the
    // preview below.
    Bitmap24 cell = StretchNearest(working, kCellWidth, kCellHeight);
    ApplyEffect(cell, kind, {.variant = variant, .value = std::nullopt, .edgeColor = colour}, templates);
    return cell;
}

Bitmap24 ExpectedPreview(const Bitmap24& working, EffectKind kind, int variant, ColorValue colour,
                         std::optional<int> parameter, const TemplateSource& templates) {
    Bitmap24 preview = working;
    ApplyEffect(preview, kind, {.variant = variant, .value = parameter, .edgeColor = colour}, templates);
    return preview;
}

Bitmap24 Shown(QWidget* widget) {
    // grab renders the widget itself, so the result is what the widget actually paints.
    return FromQImage(widget->grab().toImage());
}

}  // namespace pa::uitest
