#!/usr/bin/env bash
# Runs every fuzz target, built as a plain program, once over each of its seeds: the test that keeps
# the targets working in the ordinary and the sanitizer builds.
#
#   fuzz/run-seeds.sh BIN_DIR
set -euo pipefail

bin=${1:?usage: run-seeds.sh BIN_DIR}
work=$(mktemp -d "${TMPDIR:-/tmp}/pa-fuzz-seeds.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$bin/MakeFuzzSeeds" "$work"
declare -A program=([bmp]=FuzzBmp [jpeg]=FuzzJpeg [template]=FuzzTemplate [metadata]=FuzzMetadata
                    [update]=FuzzUpdateReply [proxy]=FuzzProxy [step]=FuzzStep [settings]=FuzzSettings)
for t in bmp jpeg template metadata update proxy step settings; do
  "$bin/${program[$t]}" "$work/$t"
done
