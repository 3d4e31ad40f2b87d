// Any bytes given to the template reader either decode or throw PictureError.
#include <cstddef>
#include <cstdint>

#include "FuzzMemoryCap.h"
#include "files/PictureError.h"
#include "files/TemplateFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::MemoryCap cap;
    try {
        const pa::TemplatePicture result = pa::DecodeTemplate({data, size});
        if (result.picture.Empty()) __builtin_trap();
    } catch (const pa::PictureError&) {
    }
    return 0;
}
