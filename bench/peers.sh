#!/usr/bin/env bash
# One photo, whole processes: pellucidart-cli against vips at two threads, ImageMagick at two
# threads and the codec floor `djpeg | cjpeg -quality 90`, on a 6000 x 4000 camera-like JPEG.
# Each round runs every tool once per case (after one warm-up round), so the ratios compare runs
# made at the same moment; the table gives medians of those per-round ratios, the median wall and
# CPU (user + sys) seconds of each tool, and peak memory as a multiple of the picture's 24-bit
# size. The load average before and after shows how quiet the machine was: on a busy machine the
# wall times, and so the ratios, say little; CPU seconds much less affected.
#   bench/peers.sh [BIN_DIR] [FILTER]   ROUNDS=3; THREADS=2 (ours, vips and ImageMagick alike)
# The comparison tools (libvips-tools, imagemagick) are installed here when missing, not by set-up.
set -euo pipefail

BIN="$(cd "${1:-$(dirname "$0")/../build/bin}" && pwd)"
FILTER="${2:-}"
ROUNDS="${ROUNDS:-3}"
THREADS="${THREADS:-2}"
APP="${APP_DIR:-$BIN}"

bash "$(dirname "$0")/../scripts/install-packages.sh" libvips-tools imagemagick libjpeg-turbo-progs time
# Debian's own binary by its full name: another `convert` earlier on PATH is not ImageMagick.
MAGICK=/usr/bin/convert-im6.q16
[ -x "$MAGICK" ] || MAGICK=/usr/bin/convert

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
PHOTO="$WORK/photo.jpg"
"$BIN/pa_make_photo" "$PHOTO" 6000 4000
PICTURE_KB=$((6000 * 4000 * 3 / 1024))

# Masks for vips: relief against the lower-left neighbour, and a saturation matrix of factor 2.7.
printf '3 3 1 128\n0 0 0\n0 1 0\n-1 0 0\n' >"$WORK/relief.mat"
printf '3 3\n2.134 -0.531 -0.603\n-0.207 2.058 -0.851\n-0.153 -0.531 2.684\n' >"$WORK/saturation.mat"

export VIPS_CONCURRENCY="$THREADS" MAGICK_THREAD_LIMIT="$THREADS" OMP_NUM_THREADS="$THREADS"
export PELLUCIDART_THREADS="$THREADS"
OUT="$WORK/out.jpg"
STEPS="--step 2,3,-1,0 --step 4,7,50,0 --step 4,6,20,0 --step 1,0,-1,0 --step 4,4,2,0 --step 4,3,-1,0 --step 4,8,700,0 --step 10,0,-1,0 --step 4,9,-1,0 --step 12,0,-1,0"

# name | ours (pellucidart-cli arguments after IN OUT) | vips command | ImageMagick operators | target vs vips | target vs floor
CASES=$(cat <<LIST
load + save|replay|vips copy $PHOTO ${OUT}[Q=90]||0.85|
tint|render --kind 2 --variant 3|vips linear $PHOTO ${OUT}[Q=90] "1 1 1" "60 41 6" --uchar|-channel B -evaluate add 23.5% -channel G -evaluate add 16.2% -channel R -evaluate add 2.5% +channel|0.85|
invert|render --kind 4 --variant 9|vips invert $PHOTO ${OUT}[Q=90]|-negate|0.85|
relief|render --kind 4 --variant 0|vips conv $PHOTO ${OUT}[Q=90] $WORK/relief.mat --precision integer|-colorspace Gray -morphology Convolve 3x3:0,0,0,0,1,0,-1,0,0 -evaluate add 50%|0.85|
blur 2 passes|render --kind 4 --variant 4 --value 2|vips gaussblur $PHOTO ${OUT}[Q=90] 1|-blur 0x1|0.85|
equalise|render --kind 4 --variant 3|vips hist_equal $PHOTO ${OUT}[Q=90]|-equalize|0.85|
saturation|render --kind 4 --variant 8 --value 700|vips recomb $PHOTO ${OUT}[Q=90] $WORK/saturation.mat|-modulate 100,270|0.85|
Sketch|render --kind 3 --variant 1||||1.4
Save after ten mixed steps|replay $STEPS||||2.0
LIST
)

# Runs a command once; prints "wall cpu peak_kb".
once() {
  /usr/bin/time -f "%e %U %S %M" -o "$WORK/time" "$@" >/dev/null 2>"$WORK/err" || { cat "$WORK/err" >&2; echo "failed: $*" >&2; exit 1; }
  awk '{printf "%s %.2f %s\n", $1, $2 + $3, $4}' "$WORK/time"
}
median() { sort -g | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]; else print ""}'; }

load() { cut -d' ' -f1-3 /proc/loadavg; }
LOAD_BEFORE=$(load)
declare -A WALL CPU PEAK RVIPS RFLOOR
for round in $(seq 0 "$ROUNDS"); do  # round 0 warms the caches up and is not counted
  read -r fw fc fp < <(once bash -c "djpeg '$PHOTO' | cjpeg -quality 90 > '$WORK/f.jpg'")
  if ((round)); then WALL[floor]+="$fw "; CPU[floor]+="$fc "; PEAK[floor]+="$fp "; fi
  while IFS='|' read -r name ours vips magick _ _; do
    [ -n "$name" ] || continue
    [[ -z "$FILTER" || "$name" == *"$FILTER"* ]] || continue
    read -r command args <<<"$ours"
    # shellcheck disable=SC2086
    read -r ow oc op < <(once "$BIN/pellucidart-cli" "$command" "$PHOTO" "$OUT" $args --app-dir "$APP")
    # shellcheck disable=SC2086
    read -r sw sc _ < <(PELLUCIDART_THREADS=1 once "$BIN/pellucidart-cli" "$command" "$PHOTO" "$OUT" $args --app-dir "$APP")
    ((round)) || continue
    WALL["$name/ours"]+="$ow "; CPU["$name/ours"]+="$oc "; PEAK["$name/ours"]+="$op "
    WALL["$name/one"]+="$sw "; CPU["$name/one"]+="$sc "
    RFLOOR[$name]+="$(awk -v a="$ow" -v b="$fw" 'BEGIN {print a / b}') "
    if [ -n "$vips" ]; then
      read -r vw vc vp < <(eval "once $vips")
      WALL["$name/vips"]+="$vw "; CPU["$name/vips"]+="$vc "; PEAK["$name/vips"]+="$vp "
      RVIPS[$name]+="$(awk -v a="$ow" -v b="$vw" 'BEGIN {print a / b}') "
    fi
    if [ -n "$magick" ]; then
      # shellcheck disable=SC2086
      read -r mw mc mp < <(once "$MAGICK" "$PHOTO" $magick -quality 90 "$OUT")
      WALL["$name/magick"]+="$mw "; CPU["$name/magick"]+="$mc "; PEAK["$name/magick"]+="$mp "
    fi
  done <<<"$CASES"
done
LOAD_AFTER=$(load)

med() { tr " " "\n" <<<"${1:-}" | { grep . || true; } | median; }
# "wall/cpu" of one tool, or "-".
cell() {
  local w c
  w=$(med "${WALL[$1]:-}"); c=$(med "${CPU[$1]:-}")
  [ -n "$w" ] && printf '%.2f/%.2f' "$w" "$c" || printf -- '-'
}
peak() {
  local p
  p=$(tr " " "\n" <<<"${PEAK[$1]:-}" | { grep . || true; } | sort -g | tail -1)
  [ -n "$p" ] && awk -v m="$p" -v k="$PICTURE_KB" 'BEGIN {printf "%.2f", m / k}' || printf -- '-'
}

printf '6000 x 4000 JPEG, %d rounds after a warm-up, %s threads; %s processors; load %s -> %s\n' \
  "$ROUNDS" "$THREADS" "$(nproc)" "$LOAD_BEFORE" "$LOAD_AFTER"
printf 'codec floor (djpeg | cjpeg -quality 90): %s s wall/cpu, peak %sx\n' "$(cell floor)" "$(peak floor)"
printf 'seconds as wall/cpu (cpu = user + sys); peak = largest resident set / picture size\n\n'
printf '%-27s %11s %11s %6s %11s %6s %11s %6s %9s %9s\n' case ours "1 thread" peak vips peak ImageMagick peak "/vips" "/floor"
while IFS='|' read -r name _ _ _ tvips tfloor; do
  [ -n "$name" ] || continue
  [[ -z "$FILTER" || "$name" == *"$FILTER"* ]] || continue
  rv=$(med "${RVIPS[$name]:-}"); rf=$(med "${RFLOOR[$name]:-}")
  rv=${rv:+$(printf '%.2f' "$rv")}; rf=$(printf '%.2f' "$rf")
  [ -n "$tvips" ] && [ -n "$rv" ] && rv="$rv<=$tvips"
  [ -n "$tfloor" ] && rf="$rf<=$tfloor"
  printf '%-27s %11s %11s %6s %11s %6s %11s %6s %9s %9s\n' "$name" "$(cell "$name/ours")" "$(cell "$name/one")" \
    "$(peak "$name/ours")" "$(cell "$name/vips")" "$(peak "$name/vips")" "$(cell "$name/magick")" \
    "$(peak "$name/magick")" "${rv:--}" "$rf"
done <<<"$CASES"
printf '\n/vips and /floor: median of the per-round ratios of our wall time, with the target.\n'
