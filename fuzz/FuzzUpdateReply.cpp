// Any bytes as a downloaded update reply: judged without fault, and an offered address is one the
// address check accepts. The address check also sees the raw bytes, as a URL value could hold them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzMemoryCap.h"
#include "platform/UpdateInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::MemoryCap cap;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pa::UpdateVerdict verdict = pa::JudgeUpdateReply(text);
    if (verdict.kind == pa::UpdateVerdict::Kind::Offer && !pa::IsWebAddress(verdict.url)) __builtin_trap();
    if (verdict.kind == pa::UpdateVerdict::Kind::RefusedBody && size <= pa::kMaxUpdateReplyBytes)
        __builtin_trap();
    pa::VerdictLine(verdict);
    if (pa::IsWebAddress(text) && text.find_first_of(" \t\r\n\\") != std::string_view::npos) __builtin_trap();
    return 0;
}
