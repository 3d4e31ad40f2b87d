/*
 * Each CancelScope stacks its question over the thread's previous one and restores that one when
 * it ends, so scopes nest.
 */
#include "Cancel.h"

namespace pa {

namespace {

thread_local const std::function<bool()>* currentScope = nullptr;

}  // namespace

CancelScope::CancelScope(std::function<bool()> stopRequested)
    : stopRequested_(std::move(stopRequested)), previous_(currentScope) {
    currentScope = &stopRequested_;
}

CancelScope::~CancelScope() {
    currentScope = previous_;
}

bool StopRequested() {
    // With no scope on this thread, nothing is asked.
    return currentScope && (*currentScope)();
}

void CancellationPoint() {
    if (StopRequested()) throw RenderCancelled{};
}

}  // namespace pa
