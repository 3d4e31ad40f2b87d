#pragma once
// A step read back from text: "KIND,VARIANT,VALUE,COLOR", as StepText writes it and as
// pellucidart-cli's --step takes it, checked as the window would make it. Each field is a plain
// decimal integer: digits with an optional "-" before them, and nothing else: no blanks, no "+",
// no leading zeros, no "-0". A slip is refused with the reason rather than read as some other
// step (a leading zero would otherwise mean octal, another family).
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "History.h"

namespace pa {

// Why a step (or one of its numbers) was refused, in words for the command line.
class StepTextError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// A plain decimal integer within int's range, or nothing.
std::optional<int> ParsePlainInt(std::string_view text);

// The checks of one step's values; each throws StepTextError with the reason.
EffectKind CheckedKind(int kind);
int CheckedVariant(int variant);
// The value as the window records it: within the Art slider's range where the variant shows one
// (the value then kept), else -1 (nothing kept).
std::optional<int> CheckedValue(EffectKind kind, int variant, int value);
ColorValue CheckedColor(int color);

// The whole step; the only text accepted for a step is the one StepText writes for it.
AppliedStep ParseStepText(std::string_view text);

}  // namespace pa
