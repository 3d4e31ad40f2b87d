#pragma once
// While a MemoryCap lives, operator new refuses blocks above a few megabytes (FuzzMemoryCap.cpp).
namespace fuzz {

class MemoryCap {
  public:
    MemoryCap();
    ~MemoryCap();
    MemoryCap(const MemoryCap&) = delete;
    MemoryCap& operator=(const MemoryCap&) = delete;
};

}  // namespace fuzz
