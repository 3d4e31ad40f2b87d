#pragma once
// Text whose last byte is the last of a readable page, with an unreadable page right after it: a
// parser that reads even one byte past the end of its input faults at once, in any build.
#include <cstddef>
#include <string_view>

namespace pa::test {

class GuardedText {
  public:
    explicit GuardedText(std::string_view text);
    ~GuardedText();
    GuardedText(const GuardedText&) = delete;
    GuardedText& operator=(const GuardedText&) = delete;
    std::string_view View() const { return view_; }

  private:
    char* mapped_ = nullptr;
    std::size_t mappedBytes_ = 0;
    std::string_view view_;
};

}  // namespace pa::test
