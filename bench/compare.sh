#!/usr/bin/env bash
# Times pellucidart-cli on a 6000 x 4000 camera-like JPEG against F, the time of
# `djpeg | cjpeg -quality 90` on the same photo in the same run (absolute times drift on a shared
# machine, ratios much less). Prints median times, ratios to F and peak memory as a multiple of
# the picture's 24-bit size, with the target of each case.
#   bench/compare.sh [BIN_DIR] [FILTER]     RUNS=5 by default; APP_DIR=folder holding pic/ (default BIN_DIR)
set -euo pipefail

BIN="$(cd "${1:-$(dirname "$0")/../build/bin}" && pwd)"
FILTER="${2:-}"
RUNS="${RUNS:-5}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

for tool in djpeg cjpeg /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool (libjpeg-turbo-progs, time)"; exit 1; }
done

PHOTO="$WORK/photo.jpg"
"$BIN/pa_make_photo" "$PHOTO" 6000 4000
PICTURE_KB=$((6000 * 4000 * 3 / 1024))

# Runs a command RUNS times; prints "median_seconds peak_kb".
measure() {
  local times=() peaks=()
  for _ in $(seq "$RUNS"); do
    /usr/bin/time -f "%e %M" -o "$WORK/time" "$@" >/dev/null
    read -r t m <"$WORK/time"
    times+=("$t"); peaks+=("$m")
  done
  local median peak
  median=$(printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  peak=$(printf '%s\n' "${peaks[@]}" | sort -g | tail -1)
  echo "$median $peak"
}

read -r F _ < <(measure bash -c "djpeg '$PHOTO' | cjpeg -quality 90 > '$WORK/f.jpg'")
printf 'F (djpeg | cjpeg -quality 90, 6000 x 4000): %.3f s, median of %d\n\n' "$F" "$RUNS"
printf '%-34s %9s %8s %8s %8s %8s\n' case seconds "xF" target peak target

# name | time target (x F) | peak target (x picture) | subcommand | arguments after IN OUT
CASES=$(cat <<'LIST'
load + save (replay without steps)|1.15|1.5|replay|
Preset|2.0|2.5|render|--kind 1 --variant 0
Texture|2.0|2.5|render|--kind 10 --variant 0
Edge|2.0|2.5|render|--kind 11 --variant 0
Frame|2.5|3.5|render|--kind 12 --variant 0
LIST
)
# Further cases may be appended by files named bench/cases.d/*.list in the same format.
for extra in "$(dirname "$0")"/cases.d/*.list; do
  [ -f "$extra" ] && CASES+=$'\n'"$(cat "$extra")"
done

status=0
while IFS='|' read -r name ttime tpeak command args; do
  [ -n "$name" ] || continue
  [[ -z "$FILTER" || "$name" == *"$FILTER"* ]] || continue
  # shellcheck disable=SC2086
  read -r t m < <(measure "$BIN/pellucidart-cli" "$command" "$PHOTO" "$WORK/out.jpg" $args --app-dir "${APP_DIR:-$BIN}")
  ratio=$(awk -v t="$t" -v f="$F" 'BEGIN {printf "%.2f", t / f}')
  peak=$(awk -v m="$m" -v p="$PICTURE_KB" 'BEGIN {printf "%.2f", m / p}')
  mark=""
  awk -v r="$ratio" -v x="$ttime" -v p="$peak" -v y="$tpeak" 'BEGIN {exit !(r > x || p > y)}' && { mark="  over target"; status=1; }
  printf '%-34s %9.3f %8s %8s %8s %8s%s\n' "$name" "$t" "$ratio" "$ttime" "$peak" "$tpeak" "$mark"
done <<<"$CASES"
exit $status
