#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/ (or
# PA_SANITIZE_DIR) and runs every one of them, the fuzz targets' seed runs included. CI (.ci/run)
# runs it after the ordinary build and tests: about 9 minutes more on two cores. Installs the same
# packages as setup.sh.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export PA_BUILD_DIR="${PA_SANITIZE_DIR:-$ROOT/build-sanitize}"
export PA_CMAKE_ARGS="-DPELLUCIDART_SANITIZE=ON -DPELLUCIDART_BENCH=OFF"
source "$ROOT/scripts/setup.sh"

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
cd "$BUILD"
ctest --output-on-failure -j "$(nproc)" --timeout 1200
