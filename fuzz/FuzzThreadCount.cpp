// Any text given as PELLUCIDART_THREADS is a count from 1 to the cap, or 0 (one thread per core);
// a count is only ever read from digits, and every count reads back as itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "effects/Parallel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int n = pa::ParseThreadCount(text);
    if (n < 0 || n > pa::kMaxEffectThreads) __builtin_trap();
    if (n > 0) {
        for (char c : text)
            if (c < '0' || c > '9') __builtin_trap();
        if (pa::ParseThreadCount(std::to_string(n)) != n) __builtin_trap();
    }
    return 0;
}
