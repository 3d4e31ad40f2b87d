#!/usr/bin/env bash
# Builds everything and starts the editor.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

# A picture named here opens at start, as "Open With" would open it.
exec "$BUILD/bin/pellucidart" "$@"
