#!/usr/bin/env bash
# Throughput of many photos: pellucidart-cli batch with --jobs 1 and --jobs 2 against a shell loop
# of `pellucidart-cli replay` under `xargs -P 2`, on 20 camera-like 6000 x 4000 JPEGs with the ten
# mixed steps of the save benchmark (bench/cases.d/save.list). Prints photos per minute, the speed-up
# of two jobs over one, and peak memory per worker as a multiple of one photo's 24-bit size.
# The load average before and after each run shows how quiet the machine was.
#   bench/batch.sh [BIN_DIR]     PHOTOS=20 by default; APP_DIR=folder holding pic/ (default BIN_DIR)
set -euo pipefail

BIN="$(cd "${1:-$(dirname "$0")/../build/bin}" && pwd)"
APP="${APP_DIR:-$BIN}"
PHOTOS="${PHOTOS:-20}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
command -v /usr/bin/time >/dev/null || { echo "missing /usr/bin/time (Debian package time)"; exit 1; }

# The same ten steps as the save benchmark.
STEPS=$(awk -F'|' '/ten mixed steps/ {print $5}' "$(dirname "$0")/cases.d/save.list")
[ -n "$STEPS" ] || { echo "no ten-step case in cases.d/save.list"; exit 1; }
PICTURE_KB=$((6000 * 4000 * 3 / 1024))

mkdir -p "$WORK/in"
"$BIN/pa_make_photo" "$WORK/in/photo 01.jpg" 6000 4000
for i in $(seq -w 2 "$PHOTOS"); do cp "$WORK/in/photo 01.jpg" "$WORK/in/photo $i.jpg"; done

load() { cut -d' ' -f1-3 /proc/loadavg; }

# Runs one way of doing the photos into a fresh folder; prints "seconds peak_kb cpu_seconds".
measure() {
  local out="$1"; shift
  rm -rf "$out"; mkdir -p "$out"
  /usr/bin/time -f "%e %M %U %S" -o "$WORK/time" "$@" >/dev/null 2>"$WORK/err" || { cat "$WORK/err"; exit 1; }
  local written
  written=$(find "$out" -name '*.jpg' | wc -l)
  [ "$written" -eq "$PHOTOS" ] || { echo "only $written of $PHOTOS written"; cat "$WORK/err"; exit 1; }
  read -r t m u s <"$WORK/time"
  echo "$t $m $(awk -v u="$u" -v s="$s" 'BEGIN {print u + s}')"
}

printf '%d photos of 6000 x 4000 (%d KB at 24 bits), ten steps; %s processors\n\n' "$PHOTOS" "$PICTURE_KB" "$(nproc)"
printf '%-30s %8s %12s %8s %14s %8s   %s\n' way seconds photos/min cpu-s "peak/worker" workers "load before -> after"

declare -A RATE
run() {
  local name="$1" workers="$2"; shift 2
  local before after
  before=$(load)
  read -r t m c < <(measure "$@")
  after=$(load)
  local rate peak
  rate=$(awk -v n="$PHOTOS" -v t="$t" 'BEGIN {printf "%.2f", n * 60 / t}')
  # GNU time reports the largest single process: for batch that is all its workers, for xargs one replay.
  peak=$(awk -v m="$m" -v p="$PICTURE_KB" -v w="$workers" 'BEGIN {printf "%.2f", m / p / w}')
  RATE[$name]=$rate
  printf '%-30s %8.1f %12s %8.1f %14s %8s   %s -> %s\n' "$name" "$t" "$rate" "$c" "${peak}x" "$workers" "$before" "$after"
  PEAK[$name]=$peak
}
declare -A PEAK

# One job on one thread is the unit the speed-up is measured against (a lone job would otherwise
# spread each photo over both processors).
# shellcheck disable=SC2086
run "batch --jobs 1" 1 "$WORK/o1" env PELLUCIDART_THREADS=1 "$BIN/pellucidart-cli" batch --out "$WORK/o1" --jobs 1 $STEPS --app-dir "$APP" "$WORK/in"
# shellcheck disable=SC2086
run "batch --jobs 2" 2 "$WORK/o2" "$BIN/pellucidart-cli" batch --out "$WORK/o2" --jobs 2 $STEPS --app-dir "$APP" "$WORK/in"
# Two processes take the two processors: each replay on one thread.
run "xargs -P 2 replay" 1 "$WORK/o3" env PELLUCIDART_THREADS=1 bash -c '
  cd "$1/in" && shift && printf "%s\0" *.jpg |
    xargs -0 -P 2 -I{} "$@" replay {} "'"$WORK"'/o3/{}" '"$STEPS"' --app-dir "'"$APP"'"' _ "$WORK" "$BIN/pellucidart-cli"

# The outputs of every way are the same bytes.
cmp -s "$WORK/o1/photo 01_edited.jpg" "$WORK/o2/photo 01_edited.jpg" && cmp -s "$WORK/o1/photo 01_edited.jpg" "$WORK/o3/photo 01.jpg" ||
  { echo "outputs differ"; exit 1; }

speedup=$(awk -v a="${RATE["batch --jobs 2"]}" -v b="${RATE["batch --jobs 1"]}" 'BEGIN {printf "%.2f", a / b}')
printf '\nspeed-up of --jobs 2 over --jobs 1: %sx (target at least 1.8); peak per worker target at most 3.5x\n' "$speedup"
awk -v s="$speedup" -v p="${PEAK["batch --jobs 2"]}" 'BEGIN {exit !(s >= 1.8 && p <= 3.5)}' || { echo "over target"; exit 1; }
