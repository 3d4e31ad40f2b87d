#pragma once
// Stopping a long render part-way. A thread that may be told to stop names its question in a
// CancelScope; the effects' row loops ask it every so many rows and throw RenderCancelled when the
// answer is yes. Without a scope (the window's own renders, the batch, the tools) nothing is asked.
#include <functional>

namespace pa {

struct RenderCancelled {};

class CancelScope {
  public:
    // `stopRequested` is called on this thread, from within the effects, until the scope ends.
    explicit CancelScope(std::function<bool()> stopRequested);
    ~CancelScope();
    CancelScope(const CancelScope&) = delete;
    CancelScope& operator=(const CancelScope&) = delete;

  private:
    std::function<bool()> stopRequested_;
    const std::function<bool()>* previous_;
};

// True when this thread's scope asks to stop (for loops that must wind down before throwing).
bool StopRequested();
// Throws RenderCancelled when this thread's scope asks to stop.
void CancellationPoint();

// In a row loop: asks every 128 rows, a cost too small to measure.
inline void RowCheckpoint(int y) {
    if ((y & 127) == 0) CancellationPoint();
}

}  // namespace pa
