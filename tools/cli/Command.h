#pragma once
// One subcommand of pellucidart-cli and the argument helpers the subcommands share.
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "effects/Pixels.h"
#include "effects/TemplateSource.h"
#include "files/PictureFile.h"
#include "workspace/History.h"

namespace pa::cli {

// Wrong usage: exit status 2 with the usage line.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Command {
    const char* name;
    const char* usage;  // arguments after the command name
    int (*run)(const std::vector<std::string>& args);
};

// Splits arguments into positionals, --options with a value and --flags without one.
class Arguments {
  public:
    // As positionalCount: any number of positionals, at least one.
    static constexpr std::size_t kOneOrMore = std::size_t(-1);
    Arguments(const std::vector<std::string>& args, const std::vector<std::string>& options,
              std::size_t positionalCount, const std::vector<std::string>& flags = {});
    const std::string& Positional(std::size_t i) const { return positional_.at(i); }
    const std::vector<std::string>& Positionals() const { return positional_; }
    std::optional<std::string> Option(const std::string& name) const;
    std::vector<std::string> All(const std::string& name) const;
    bool Flag(const std::string& name) const;

  private:
    std::vector<std::string> positional_;
    std::vector<std::string> flags_;
    std::vector<std::pair<std::string, std::string>> options_;
};

// A plain decimal integer (no blanks, sign "+", leading zeros or "-0"); anything else is wrong usage.
int ParseInt(const std::string& text, const std::string& what);
ColorValue ParseColor(const std::string& text);
// A kind of the family table and a variant 0..9; anything else is wrong usage.
EffectKind ParseKind(const std::string& text);
int ParseVariant(const std::string& text);
// A --value or a step's VALUE as the window can make it: within the Art slider's range where the
// variant shows one, else -1 (no value). Anything else is wrong usage, refused before any picture
// is read (a huge blur count would otherwise run for hours).
std::optional<int> ParseValue(EffectKind kind, int variant, const std::optional<std::string>& text);
// One history step given as KIND,VARIANT,VALUE,COLOR, four plain decimal integers, checked as the
// window would make it.
AppliedStep ParseStep(const std::string& text);
// Every --step of the arguments, in order.
std::vector<AppliedStep> ParseSteps(const Arguments& args);
// The output format by extension: .bmp, .jpg or .jpeg in any case.
PictureFormat OutputFormat(const std::filesystem::path& out);
// DIR of --app-dir, else the folder of this executable.
std::filesystem::path AppDir(const Arguments& args);
// A message as a terminal shows it: each carriage return starts a new line.
std::string ForTerminal(std::string message);
// Loads IN by the editor's rules (a photo comes upright, with its metadata in `metadata` when
// given); a refusal becomes a failure with its message.
Bitmap24 LoadInput(const std::filesystem::path& in, PictureMetadata* metadata = nullptr);

// Reads IN and replays the steps on it, decoding overlapped with the steps that change each row from
// its own; the same picture as LoadInput and ApplySteps. Stops when interrupted.
Bitmap24 LoadAndReplay(const std::filesystem::path& in, std::span<const AppliedStep> steps,
                       const TemplateSource& templates);

// What a written JPEG carries of the input's metadata.
enum class CarriedMetadata { None, All, ColourProfileOnly };
// Reads IN, replays the steps and writes OUT, decoding, effects and encoding overlapped; the same
// bytes as LoadInput, ApplySteps and WritePictureFile one after another. Stops when interrupted.
void ReplayFile(const std::filesystem::path& in, const std::filesystem::path& out, PictureFormat format,
                std::span<const AppliedStep> steps, const TemplateSource& templates, CarriedMetadata carried);

}  // namespace pa::cli
