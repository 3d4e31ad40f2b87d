/*
 * A signal handler stores the signal number in a sig_atomic_t flag. The scope clears the flag on
 * entry, and the work polls it through InterruptSignal or StopIfInterrupted.
 */
#include "Interrupts.h"

namespace pa::cli {

namespace {

volatile std::sig_atomic_t noted = 0;

void Note(int signal) {
    noted = signal;
}

}  // namespace

InterruptScope::InterruptScope() : oldInt_(std::signal(SIGINT, Note)), oldTerm_(std::signal(SIGTERM, Note)) {
    noted = 0;
}

InterruptScope::~InterruptScope() {
    std::signal(SIGINT, oldInt_);
    std::signal(SIGTERM, oldTerm_);
}

int InterruptSignal() {
    return noted;
}

void StopIfInterrupted() {
    if (noted != 0) throw Interrupted{noted};
}

}  // namespace pa::cli
