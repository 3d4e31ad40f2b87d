/*
 * Reads one step's text into an AppliedStep and refuses anything else with the reason.
 * ParseStepText splits the text at commas into exactly four fields, and Field turns each into an
 * int through ParsePlainInt. The Checked functions then test kind, variant, value and colour in
 * that order, each throwing StepTextError. The value check depends on the kind and variant already
 * accepted.
 */
#include "StepParse.h"

#include <charconv>
#include <vector>

#include "Catalogue.h"

namespace pa {

namespace {

constexpr int kLargestColor = 0xFFFFFF;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int Field(std::string_view text, const char* what) {
    if (const auto value = ParsePlainInt(text)) return *value;
    throw StepTextError(std::string(what) + " must be a plain decimal integer: " + std::string(text));
}

}  // namespace

std::optional<int> ParsePlainInt(std::string_view text) {
    // The '-' is set aside only for the digit and zero checks; from_chars below reads the whole
    // text, sign included.
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty()) return std::nullopt;
    for (const char c : digits)
        if (!IsDigit(c)) return std::nullopt;
    // One way to write each number: "0", never "00", "007" or "-0".
    if (digits.front() == '0' && (digits.size() > 1 || digits.size() < text.size())) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // Digits beyond int's range give result_out_of_range, so "99999999999" yields nothing rather
    // than a wrapped value.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

EffectKind CheckedKind(int kind) {
    if (!FindFamily(kind))
        throw StepTextError("kind must be one of the families, 1 to " + std::to_string(kFamilies.size()) +
                            ": " + std::to_string(kind));
    return kind;
}

int CheckedVariant(int variant) {
    if (variant < 0 || variant >= kVariantCount)
        throw StepTextError("variant must be 0 to " + std::to_string(kVariantCount - 1) + ": " +
                            std::to_string(variant));
    return variant;
}

std::optional<int> CheckedValue(EffectKind kind, int variant, int value) {
    // Each message names the kind and variant, since they set which range applies.
    const std::string step = "kind " + std::to_string(kind) + " variant " + std::to_string(variant);
    if (const std::optional<ArtSliderRange> slider = ParameterSlider(kind, variant)) {
        if (value < slider->minimum || value > slider->maximum)
            throw StepTextError("value must be " + std::to_string(slider->minimum) + " to " +
                                std::to_string(slider->maximum) + " for " + step + ": " +
                                std::to_string(value));
        return value;
    }
    if (value != -1)
        throw StepTextError("value must be -1 for " + step +
                            ", which has no slider: " + std::to_string(value));
    return std::nullopt;
}

ColorValue CheckedColor(int color) {
    if (color < 0 || color > kLargestColor)
        throw StepTextError("colour must be 0 to " + std::to_string(kLargestColor) + ": " +
                            std::to_string(color));
    return ColorValue(color);
}

AppliedStep ParseStepText(std::string_view text) {
    std::vector<std::string_view> fields;
    // Empty fields are kept: "1,,2,3" gives four fields whose second one Field refuses, and a
    // trailing comma makes a fifth.
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        // With no comma left, npos as the length takes the rest of the text.
        fields.push_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (fields.size() != 4)
        throw StepTextError("a step is four numbers KIND,VARIANT,VALUE,COLOR: " + std::string(text));
    // Kind and variant come first because CheckedValue looks up the slider for that pair.
    const EffectKind kind = CheckedKind(Field(fields[0], "kind"));
    const int variant = CheckedVariant(Field(fields[1], "variant"));
    const std::optional<int> value = CheckedValue(kind, variant, Field(fields[2], "value"));
    const ColorValue color = CheckedColor(Field(fields[3], "colour"));
    return {kind, {.variant = variant, .value = value, .edgeColor = color}};
}

}  // namespace pa
