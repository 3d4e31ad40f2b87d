#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and builds
# everything with optimisation into build/. Sourced by run.sh and test.sh.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${PA_BUILD_DIR:-$ROOT/build}"

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libjpeg62-turbo-dev
  googletest libgtest-dev libbenchmark-dev
  libjpeg-turbo-progs time xvfb xauth fp-utils fonts-dejavu-core poppler-utils
  gsettings-desktop-schemas libglib2.0-bin
  qt6-svg-dev desktop-file-utils xdg-utils
  libexiv2-dev
)
# PA_EXTRA_PACKAGES: more for one script only, for example the packaging tools of package.sh.
# shellcheck disable=SC2206
PACKAGES+=(${PA_EXTRA_PACKAGES:-})

bash "$ROOT/scripts/install-packages.sh" "${PACKAGES[@]}"

# PA_CMAKE_ARGS: extra options, for example the sanitizer build of scripts/sanitize.sh.
# shellcheck disable=SC2086
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release ${PA_CMAKE_ARGS:-}
cmake --build "$BUILD" -j "$(nproc)"
