// Any bytes as a --step: refused with a reason, or a step the window can make whose text, as the
// history listing writes it, is exactly the input: one way to write each step.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzMemoryCap.h"
#include "workspace/StepParse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::MemoryCap cap;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    pa::AppliedStep step;
    try {
        step = pa::ParseStepText(text);
    } catch (const pa::StepTextError&) {
        return 0;
    }
    if (pa::StepText(step) != text) __builtin_trap();
    return 0;
}
