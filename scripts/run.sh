#!/usr/bin/env bash
# Builds everything and starts the editor.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

exec "$BUILD/bin/pellucidart"
