/*
 * Maps anonymous memory, turns its last page unreadable, and copies the text so that its last byte
 * sits right before that page. The destructor unmaps the whole block.
 */
#include "GuardedText.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace pa::test {

GuardedText::GuardedText(std::string_view text) {
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    // The text is rounded up to whole pages, plus one spare page. With 4096-byte pages, 5000 bytes
    // of text give 12288 readable bytes, and the text starts at offset 7288.
    const std::size_t readable = (text.size() + page - 1) / page * page + page;
    mappedBytes_ = readable + page;
    void* mapped = ::mmap(nullptr, mappedBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::runtime_error("cannot map a guarded page");
    mapped_ = static_cast<char*>(mapped);
    if (::mprotect(mapped_ + readable, page, PROT_NONE) != 0) {
        ::munmap(mapped_, mappedBytes_);
        throw std::runtime_error("cannot guard a page");
    }
    char* start = mapped_ + readable - text.size();
    if (!text.empty()) std::memcpy(start, text.data(), text.size());
    view_ = std::string_view(start, text.size());
}

GuardedText::~GuardedText() {
    ::munmap(mapped_, mappedBytes_);
}

}  // namespace pa::test
