// Linked into every fuzz target. A few header bytes can legitimately ask for a picture of hundreds
// of megabytes; filling it only slows the search. While a target runs, operator new fails above the
// cap as it would on a small machine, which also drives the decoders' out-of-memory paths. (The
// fuzzer's own start-up needs larger blocks, hence the switch.) Every form is replaced so that none
// comes from the sanitizer's runtime; ASan still watches the blocks through malloc and free.
#include "FuzzMemoryCap.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kCapBytes = std::size_t(16) << 20;
bool capped = false;

void* Allocate(std::size_t size, std::size_t alignment) noexcept {
    if (capped && size > kCapBytes) return nullptr;
    if (size == 0) size = 1;
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
    if (void* p = Allocate(size, alignment)) return p;
    throw std::bad_alloc();
}

}  // namespace

fuzz::MemoryCap::MemoryCap() {
    capped = true;
}
fuzz::MemoryCap::~MemoryCap() {
    capped = false;
}

void* operator new(std::size_t n) {
    return AllocateOrThrow(n, 0);
}
void* operator new[](std::size_t n) {
    return AllocateOrThrow(n, 0);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n, 0);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n, 0);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return AllocateOrThrow(n, std::size_t(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return AllocateOrThrow(n, std::size_t(a));
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(n, std::size_t(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(n, std::size_t(a));
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
