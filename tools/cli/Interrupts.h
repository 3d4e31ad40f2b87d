#pragma once
// Ctrl+C (SIGINT) and SIGTERM while a command writes: the handler only notes the signal, the work
// stops at its next check and unwinds, so every temporary file goes with the writer that made it,
// and nothing half-written is left behind.
#include <csignal>

namespace pa::cli {

// Interrupts are noted for as long as the scope lives; the old handlers come back afterwards.
class InterruptScope {
  public:
    InterruptScope();
    ~InterruptScope();
    InterruptScope(const InterruptScope&) = delete;
    InterruptScope& operator=(const InterruptScope&) = delete;

  private:
    void (*oldInt_)(int);
    void (*oldTerm_)(int);
};

// The signal noted since the scope began, or 0.
int InterruptSignal();

// Thrown by StopIfInterrupted; the program then ends by that signal, as it would have without the
// scope, once everything has unwound.
struct Interrupted {
    int signal;
};
void StopIfInterrupted();

}  // namespace pa::cli
