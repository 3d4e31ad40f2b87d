#!/usr/bin/env bash
# Builds everything and runs the program.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

BIN="$BUILD/bin"
if [ -x "$BIN/pellucidart" ]; then
  exec "$BIN/pellucidart"
fi
# Until the editor's window exists: render the start-up picture through an effect.
OUT="$BUILD/default-preset-1.jpg"
"$BIN/pellucidart-cli" render "$BIN/pic/default.jpg" "$OUT" --kind 1 --variant 0
echo "Rendered the start-up picture with Preset variant 1: $OUT"
