/*
 * Parses the command line and the numbers and steps the subcommands take, and loads or replays
 * pictures for them. An Arguments object splits the list once in its constructor; Option, All and
 * Flag then only query it. Each Parse function first reads a plain integer and then hands it to
 * the engine's check, and AsUsage turns the engine's StepTextError into a UsageError. LoadInput,
 * LoadAndReplay and ReplayFile all open through OpenInput, report a damaged file's notice on
 * standard error and call StopIfInterrupted, so an interrupted replay unwinds by throwing
 * Interrupted.
 */
#include "Command.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <iostream>

#include "Interrupts.h"
#include "files/PictureError.h"
#include "workspace/Catalogue.h"
#include "workspace/StepParse.h"
#include "workspace/StreamSteps.h"

namespace pa::cli {

// Flags are matched before the "--" test, so a listed flag is never taken for an option. An option
// always takes the next argument as its value, even one starting with "--": "--out --type" sets
// --out to "--type". With kOneOrMore, at least one positional is needed; otherwise the count must
// match exactly.
Arguments::Arguments(const std::vector<std::string>& args, const std::vector<std::string>& options,
                     std::size_t positionalCount, const std::vector<std::string>& flags) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (std::find(flags.begin(), flags.end(), a) != flags.end()) {
            // A repeated flag is refused here, while a repeated option is refused only when Option
            // reads it.
            if (Flag(a)) throw UsageError(a + " given twice");
            flags_.push_back(a);
        } else if (a.rfind("--", 0) == 0) {
            if (std::find(options.begin(), options.end(), a) == options.end())
                throw UsageError("unknown option " + a);
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            options_.emplace_back(a, args[++i]);
        } else {
            positional_.push_back(a);
        }
    }
    if (positionalCount == kOneOrMore ? positional_.empty() : positional_.size() != positionalCount)
        throw UsageError("wrong number of arguments");
}

// Every pair is scanned, so a single-value option given twice throws on the second match.
// Repeatable options such as --step are read with All instead.
std::optional<std::string> Arguments::Option(const std::string& name) const {
    std::optional<std::string> value;
    for (const auto& [key, v] : options_)
        if (key == name) {
            if (value) throw UsageError(name + " given twice");
            value = v;
        }
    return value;
}

bool Arguments::Flag(const std::string& name) const {
    return std::find(flags_.begin(), flags_.end(), name) != flags_.end();
}

std::vector<std::string> Arguments::All(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& [key, v] : options_)
        if (key == name) values.push_back(v);
    return values;
}

namespace {

// The engine's refusal of a step or number as wrong usage.
template <class Check>
auto AsUsage(Check check) {
    // Only StepTextError is converted; any other exception from the check passes through
    // unchanged.
    try {
        return check();
    } catch (const StepTextError& e) {
        throw UsageError(e.what());
    }
}

}  // namespace

int ParseInt(const std::string& text, const std::string& what) {
    if (const auto value = ParsePlainInt(text)) return *value;
    throw UsageError(what + " must be a plain decimal integer: " + text);
}

EffectKind ParseKind(const std::string& text) {
    const int kind = ParseInt(text, "kind");
    // Two stages: ParseInt refuses text that is not a plain integer, then CheckedKind refuses an
    // integer outside the family table.
    return AsUsage([&] { return CheckedKind(kind); });
}

int ParseVariant(const std::string& text) {
    const int variant = ParseInt(text, "variant");
    return AsUsage([&] { return CheckedVariant(variant); });
}

ColorValue ParseColor(const std::string& text) {
    // Plain decimal, or "0x" and hexadecimal digits; a leading zero alone would otherwise mean octal.
    std::optional<int> value = ParsePlainInt(text);
    // The hex branch replaces whatever ParsePlainInt gave. Example: "0x00FF80" has size 8, and
    // from_chars reads "00FF80" as 65408. A size of 10 at most allows eight hex digits, and any
    // value above 0xFFFFFF leaves `value` as ParsePlainInt set it.
    if ((text.starts_with("0x") || text.starts_with("0X")) && text.size() > 2 && text.size() <= 10) {
        unsigned hex = 0;
        const auto [end, error] = std::from_chars(text.data() + 2, text.data() + text.size(), hex, 16);
        if (error == std::errc() && end == text.data() + text.size() && hex <= 0xFFFFFF) value = int(hex);
    }
    // A decimal value is range-checked here too: "16777216" is one past 0xFFFFFF and is refused.
    if (!value || *value < 0 || *value > 0xFFFFFF) throw UsageError("colour must be 0 to 0xFFFFFF: " + text);
    return ColorValue(*value);
}

std::optional<int> ParseValue(EffectKind kind, int variant, const std::optional<std::string>& text) {
    // An absent VALUE means no value (nullopt); a given one is checked against the kind and
    // variant.
    if (!text) return std::nullopt;
    const int value = ParseInt(*text, "value");
    return AsUsage([&] { return CheckedValue(kind, variant, value); });
}

AppliedStep ParseStep(const std::string& text) {
    return AsUsage([&] { return ParseStepText(text); });
}

std::vector<AppliedStep> ParseSteps(const Arguments& args) {
    std::vector<AppliedStep> steps;
    for (const std::string& s : args.All("--step")) steps.push_back(ParseStep(s));
    return steps;
}

PictureFormat OutputFormat(const std::filesystem::path& out) {
    if (const auto format = PictureFormatByExtension(out)) return *format;
    throw UsageError("OUT must end in .bmp, .jpg or .jpeg: " + out.string());
}

std::filesystem::path AppDir(const Arguments& args) {
    if (auto dir = args.Option("--app-dir")) return *dir;
    std::error_code error;
    // The link /proc/self/exe names this executable; if it cannot be read, the current directory
    // is used instead.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
}

std::string ForTerminal(std::string message) {
    for (char& c : message)
        if (c == '\r') c = '\n';
    return message;
}

namespace {

// A message on one line, after the file's name.
std::string Flat(std::string text) {
    // Only carriage returns are replaced here; a '\n' in the notice is kept.
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

}  // namespace

namespace {

// A damaged file still gives a picture; the user hears of it, and the command goes on.
void TellDamaged(const std::filesystem::path& in, const std::string& notice) {
    // An empty notice means the file read cleanly, and nothing is printed.
    if (!notice.empty()) std::cerr << "pellucidart-cli: " << in.string() << ": " << Flat(notice) << "\n";
}

PictureFileReader OpenInput(const std::filesystem::path& in) {
    auto opened = PictureFileReader::Open(in);
    // A refusal becomes a PictureError carrying its message; otherwise the reader is moved out of
    // the variant.
    if (auto* refusal = std::get_if<LoadRefusal>(&opened)) throw PictureError(refusal->message);
    return std::move(std::get<PictureFileReader>(opened));
}

}  // namespace

Bitmap24 LoadInput(const std::filesystem::path& in, PictureMetadata* metadata) {
    PictureFileReader reader = OpenInput(in);
    // ReadRows with no count reads the whole picture and returns the damage notice, if any.
    TellDamaged(in, reader.ReadRows());
    if (metadata) *metadata = std::move(reader.Metadata());
    return std::move(reader.Picture());
}

namespace {

// Reads IN into the reader's picture and replays the steps on it while `write` takes the rows,
// all at once; tells of a damaged file afterwards and stops when interrupted.
void StreamInput(const std::filesystem::path& in, PictureFileReader& reader, std::span<const AppliedStep> steps,
                 const TemplateSource& templates, const RowWriter& write) {
    // Only the notice from the last ReadRows call is kept, and it is reported after streaming
    // ends. The final StopIfInterrupted catches a signal that arrives after the last progress
    // callback.
    std::string notice;
    StreamSteps(
        reader.Picture(), steps, templates, [&](const RowCount& arrived) { notice = reader.ReadRows(arrived); },
        write, [](int, int) { StopIfInterrupted(); });
    TellDamaged(in, notice);
    StopIfInterrupted();
}

}  // namespace

Bitmap24 LoadAndReplay(const std::filesystem::path& in, std::span<const AppliedStep> steps,
                       const TemplateSource& templates) {
    PictureFileReader reader = OpenInput(in);
    // Nothing is encoded here: `ready` is given the picture's full height, and the finished
    // picture is then moved out of the reader.
    StreamInput(in, reader, steps, templates, [&](const RowCount& ready) { ready(reader.Picture().Height()); });
    return std::move(reader.Picture());
}

void ReplayFile(const std::filesystem::path& in, const std::filesystem::path& out, PictureFormat format,
                std::span<const AppliedStep> steps, const TemplateSource& templates, CarriedMetadata carried) {
    PictureFileReader reader = OpenInput(in);
    PictureMetadata metadata;
    // The metadata is taken from the reader before streaming starts. With None it stays empty and
    // a null pointer goes to WritePictureFile; with ColourProfileOnly the camera data is removed.
    if (carried == CarriedMetadata::All) metadata = std::move(reader.Metadata());
    if (carried == CarriedMetadata::ColourProfileOnly) metadata = WithoutCameraData(reader.Metadata());
    StreamInput(in, reader, steps, templates, [&](const RowCount& ready) {
        WritePictureFile(reader.Picture(), out, format, carried == CarriedMetadata::None ? nullptr : &metadata,
                         ready);
    });
}

}  // namespace pa::cli
