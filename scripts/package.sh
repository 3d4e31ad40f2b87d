#!/usr/bin/env bash
# Builds as the set-up does, then makes the Debian package build/pellucidart_VERSION_ARCH.deb with
# CPack: the tree `cmake --install --prefix /usr` installs, its dependencies found by
# dpkg-shlibdeps. No network beyond the set-up's own package installs.
set -euo pipefail

# CPack asks file(1) which files are programs, and dpkg-shlibdeps what they are linked against.
export PA_EXTRA_PACKAGES="${PA_EXTRA_PACKAGES:-} file dpkg-dev"
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

cd "$BUILD"
rm -f pellucidart_*.deb
cpack -G DEB --config CPackConfig.cmake
deb=$(echo pellucidart_*.deb)
[ -s "$deb" ] || { echo "package.sh: no package was made" >&2; exit 1; }
echo "Package: $BUILD/$deb"
